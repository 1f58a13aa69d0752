// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppData.h"

#include <QFile>
#include <QUrl>

// A file URL's path as the window shows it (raw bytes decoded for display).
[[nodiscard]] inline QString displayPath(const QUrl& url)
{
    return QFile::decodeName(QByteArray::fromStdString(pathFromFileUrl(url)));
}
