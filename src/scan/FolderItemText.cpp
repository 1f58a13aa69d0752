// SPDX-License-Identifier: GPL-3.0-or-later
// The display texts of a tree's records: the only part of FolderTree that needs Qt, kept
// apart so that dunmarrow-scan, which never calls them, links no Qt.
#include "FolderTree.h"

#include <QString>

QString ItemId::toString() const
{
    const QString hex =
        QStringLiteral("%1%2").arg(hi, 16, 16, QLatin1Char('0')).arg(lo, 16, 16, QLatin1Char('0'));
    return hex.mid(0, 8) + u'-' + hex.mid(8, 4) + u'-' + hex.mid(12, 4) + u'-' + hex.mid(16, 4) +
           u'-' + hex.mid(20);
}

QString FolderItem::name() const
{
    const std::string_view bytes = nameBytes();
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}
