// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileUrl.h"

#include <QFile>
#include <QStringDecoder>

// The path's bytes go into the URL percent-encoded; QUrl keeps a sequence that is not UTF-8
// in that form, so a name in another encoding survives the round trip byte for byte.
QUrl fileUrlFromPath(std::string_view path)
{
    const QByteArray bytes(path.data(), qsizetype(path.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return QUrl::fromLocalFile(text);
    QUrl url = QUrl::fromLocalFile(QStringLiteral("/"));
    url.setPath(QString::fromLatin1(bytes.toPercentEncoding("/")), QUrl::TolerantMode);
    return url;
}

std::string pathFromFileUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return QFile::encodeName(url.toLocalFile()).toStdString();
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}
