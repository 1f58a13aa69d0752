// SPDX-License-Identifier: GPL-3.0-or-later
#include "RowText.h"

#include "FormatBytes.h"

// Puts the size, worded by formatBytes(), in square brackets after the name.
QString folderRowText(const QString& name, qint64 size)
{
    return name + QStringLiteral(" [") + QString::fromStdString(formatBytes(size)) + u']';
}
