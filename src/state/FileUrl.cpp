// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileUrl.h"

#include <QFile>

QUrl fileUrlFromPath(std::string_view path)
{
    return QUrl::fromLocalFile(QFile::decodeName(QByteArray(path.data(), qsizetype(path.size()))));
}

std::string pathFromFileUrl(const QUrl& url)
{
    return QFile::encodeName(url.toLocalFile()).toStdString();
}
