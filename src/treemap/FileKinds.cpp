// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileKinds.h"

#include <QCoreApplication>
#include <QMimeType>
#include <QStringList>
#include <cctype>
#include <cstring>

// Sorts file names into the map's kinds by extension alone. A name is cut down to an ExtensionKey,
// which KindClassifier compares with the key of the previous call, then looks up as bytes in its
// hash; only a miss there reaches the MIME database, whose answer kindOfMime turns into a kind.
// Both caches belong to the classifier and fill as it answers. Names without a usable extension
// skip these steps and count as Other.
QByteArray fileExtensionOf(std::string_view name)
{
    return ExtensionKey::of(name).bytes();
}

ExtensionKey ExtensionKey::of(std::string_view name)
{
    constexpr std::size_t kLengthByte = sizeof(words) - 1;
    std::string_view extension;
    // Tested before the last dot, or "libz.so.1.2" would give "2". A name that starts with ".so."
    // falls through to the last-dot rule.
    const std::size_t so = name.rfind(".so.");
    if (so != std::string_view::npos && so > 0) {
        extension = "so";
    } else {
        const std::size_t dot = name.rfind('.');
        // The difference counts the dot itself, hence the + 1: "PHOTO.JPG" has 9 - 5 = 4 for an
        // extension of 3 bytes.
        if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size() ||
            name.size() - dot > kLengthByte + 1)
            return {};
        extension = name.substr(dot + 1);
    }
    // The zero fill matters: keys are compared as whole words, so stray bytes after the extension
    // would make equal extensions differ.
    unsigned char bytes[sizeof(words)] = {};
    for (std::size_t i = 0; i < extension.size(); ++i) {
        const auto byte = static_cast<unsigned char>(extension[i]);
        bytes[i] = byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte;
    }
    // At least 1 for any extension found, so only the key for "none" is all zeros, which is what
    // isEmpty() tests.
    bytes[kLengthByte] = static_cast<unsigned char>(extension.size());
    ExtensionKey key;
    std::memcpy(key.words.data(), bytes, sizeof bytes);
    return key;
}

QByteArray ExtensionKey::bytes() const
{
    if (isEmpty())
        return {};
    const char* stored = reinterpret_cast<const char*>(words.data());
    return QByteArray(stored, qsizetype(static_cast<unsigned char>(stored[sizeof(words) - 1])));
}

namespace {

bool isOneOf(const QString& name, std::initializer_list<const char*> names)
{
    for (const char* candidate : names)
        if (name == QLatin1String(candidate))
            return true;
    return false;
}

FileKind kindOfMime(const QMimeType& mime)
{
    const QString name = mime.name();
    if (name.startsWith(u"image/"))
        return FileKind::Images;
    if (name.startsWith(u"video/"))
        return FileKind::Video;
    if (name.startsWith(u"audio/"))
        return FileKind::Audio;
    if (isOneOf(name,
                {"application/x-executable", "application/x-sharedlib",
                 "application/vnd.microsoft.portable-executable", "application/x-msdownload",
                 "application/x-object", "application/x-archive", "application/vnd.appimage"}))
        return FileKind::Executables;
    // Apart from compressed tars, names are compared exactly, without inheritance, so document
    // formats built on zip get past this test to the one for documents.
    if (mime.inherits(QStringLiteral("application/x-compressed-tar")) ||
        isOneOf(name, {"application/zip", "application/gzip", "application/x-tar",
                       "application/x-7z-compressed", "application/x-xz", "application/zstd",
                       "application/x-bzip2", "application/x-rar", "application/vnd.rar",
                       "application/x-iso9660-image", "application/vnd.debian.binary-package",
                       "application/x-rpm", "application/x-xz-compressed-tar",
                       "application/java-archive"}))
        return FileKind::Archives;
    // Must come before the test for code, which would otherwise take "text/plain" and
    // "text/markdown" through their "text/" prefix.
    if (isOneOf(name, {"application/pdf", "application/rtf", "application/epub+zip",
                       "application/postscript", "text/markdown", "text/plain"}) ||
        name.startsWith(u"application/vnd.oasis.opendocument") ||
        name.startsWith(u"application/vnd.openxmlformats") ||
        name.startsWith(u"application/msword") || name.startsWith(u"application/vnd.ms-"))
        return FileKind::Documents;
    // Takes whatever text is left, so "text/csv" counts as code too.
    if (name.startsWith(u"text/") || mime.inherits(QStringLiteral("text/plain")) ||
        isOneOf(name, {"application/json", "application/javascript", "application/x-shellscript",
                       "application/xml", "application/x-yaml", "application/sql"}))
        return FileKind::Code;
    return FileKind::Other;
}

} // namespace

QString fileKindName(FileKind kind)
{
    // Indexed by the enum's value, so the order must follow FileKind. The macro only marks the
    // strings; the translation is looked up at each call.
    static const char* const names[kFileKindCount] = {
        QT_TRANSLATE_NOOP("FileKind", "Images"),
        QT_TRANSLATE_NOOP("FileKind", "Video"),
        QT_TRANSLATE_NOOP("FileKind", "Audio"),
        QT_TRANSLATE_NOOP("FileKind", "Documents"),
        QT_TRANSLATE_NOOP("FileKind", "Archives"),
        QT_TRANSLATE_NOOP("FileKind", "Code"),
        QT_TRANSLATE_NOOP("FileKind", "Executables and libraries"),
        QT_TRANSLATE_NOOP("FileKind", "Other")};
    return QCoreApplication::translate("FileKind", names[int(kind)]);
}

FileKind KindClassifier::kindOf(std::string_view name)
{
    return kindOfExtension(ExtensionKey::of(name));
}

FileKind KindClassifier::kindOfExtension(const ExtensionKey& extension)
{
    if (extension.isEmpty())
        return FileKind::Other;
    // m_lastKey starts out empty, and empty keys have returned above, so the initial m_lastKind is
    // never given as an answer.
    if (extension != m_lastKey) {
        m_lastKind = kindOfExtension(extension.bytes());
        m_lastKey = extension;
    }
    return m_lastKind;
}

FileKind KindClassifier::kindOfExtension(const QByteArray& extension)
{
    if (extension.isEmpty())
        return FileKind::Other;
    auto found = m_byExtension.constFind(extension);
    if (found != m_byExtension.constEnd())
        return *found;
    // Other is cached like the rest, so an unknown extension also costs a single query.
    const FileKind kind = query(QString::fromLatin1(extension));
    m_byExtension.insert(extension, kind);
    return kind;
}

FileKind KindClassifier::query(const QString& extension) const
{
    if (extension == u"so")
        return FileKind::Executables;
    // A made-up name carries the extension, so patterns for whole names or double extensions play
    // no part: "a.tar.gz" is asked as "x.gz". When several types match, the first decides.
    const QList<QMimeType> types = m_mimes.mimeTypesForFileName(QStringLiteral("x.") + extension);
    return types.isEmpty() ? FileKind::Other : kindOfMime(types.first());
}
