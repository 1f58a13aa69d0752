// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// Capacity figures of one mounted file system, in bytes.
struct StorageFigures
{
    std::int64_t total = 0;
    std::int64_t available = 0; // what an unprivileged user may still write

    friend bool operator==(const StorageFigures&, const StorageFigures&) = default;
};

// Either figures or a readable description of why they could not be read.
struct FiguresReading
{
    std::optional<StorageFigures> figures;
    QString error;
};

// Turns statvfs block counts (in units of the fragment size) into bytes. A product beyond
// the signed 64-bit range, which a few FUSE file systems report, saturates at the maximum.
[[nodiscard]] StorageFigures figuresFromBlocks(std::uint64_t blocks, std::uint64_t availableBlocks,
                                               std::uint64_t fragmentSize);

// statvfs on `path`. May block for as long as the file system takes to answer (a dead
// network mount can take minutes). Safe from any thread.
[[nodiscard]] FiguresReading readStorageFigures(const QByteArray& path);
