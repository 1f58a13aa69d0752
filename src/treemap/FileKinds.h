// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QMimeDatabase>
#include <QString>
#include <array>
#include <cstdint>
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

// The same extension held in place (it has at most 15 bytes), for counting a million
// names without allocating: bytes 0-14 hold it lower case and zero-padded, byte 15 its
// length. Equal keys are equal extensions.
struct ExtensionKey
{
    std::array<std::uint64_t, 2> words{};

    [[nodiscard]] static ExtensionKey of(std::string_view name);
    [[nodiscard]] bool isEmpty() const { return words[0] == 0 && words[1] == 0; }
    [[nodiscard]] QByteArray bytes() const; // as fileExtensionOf gives it
    [[nodiscard]] std::size_t hash() const
    {
        return std::size_t((words[0] * 0x9e3779b97f4a7c15ULL) ^
                           (words[1] * 0xc2b2ae3d27d4eb4fULL) >> 7);
    }
    friend bool operator==(const ExtensionKey&, const ExtensionKey&) = default;
};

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
    [[nodiscard]] FileKind kindOfExtension(const ExtensionKey& extension);

private:
    [[nodiscard]] FileKind query(const QString& extension) const;

    QMimeDatabase m_mimes;
    QHash<QByteArray, FileKind> m_byExtension;
    // The last extension asked for: names next to each other often share it.
    ExtensionKey m_lastKey;
    FileKind m_lastKind = FileKind::Other;
};
