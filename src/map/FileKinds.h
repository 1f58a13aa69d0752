// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QMimeDatabase>
#include <QString>
#include <string_view>

// The kinds of file the map tells apart by colour.
enum class FileKind
{
    Images,
    Video,
    Audio,
    Documents,
    Archives,
    Code,
    Executables,
    Other,
};
inline constexpr int kFileKindCount = int(FileKind::Other) + 1;

[[nodiscard]] QString fileKindName(FileKind kind); // "Images", "Video", ... for the legend

// The part of a name after its last dot, lower case; "so" for "libfoo.so.1.2"; empty for
// none (no dot, a leading dot only, a trailing dot, or more than 15 bytes after it).
[[nodiscard]] QByteArray fileExtensionOf(std::string_view name);

// Tells a file's kind from its name alone (the file is never read), through the MIME
// database's name patterns. The answer is cached per extension, so a million names cost a
// million hash look-ups and one database query per distinct extension. Versioned shared
// libraries ("libz.so.1.2") count as executables and libraries.
// Not thread-safe: one classifier per thread.
class KindClassifier
{
public:
    [[nodiscard]] FileKind kindOf(std::string_view name);
    // The same for an extension as fileExtensionOf gives it.
    [[nodiscard]] FileKind kindOfExtension(const QByteArray& extension);

private:
    [[nodiscard]] FileKind query(const QString& extension) const;

    QMimeDatabase m_mimes;
    QHash<QByteArray, FileKind> m_byExtension;
};
