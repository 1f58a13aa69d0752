// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"
#include "ScanFileEntry.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The binary scan file: the result tree as FolderTree holds it, so that opening it is a
// mapping of the file, not a parse. docs/scan-file-format.md describes the bytes; the
// constants here are the only place that fixes them in code. Every number is
// little-endian; the file is written and mapped only on little-endian machines.
namespace BinaryScanFormat {
inline constexpr std::string_view kMagic{"DUNMARROWSCAN\0", 14};
inline constexpr std::uint16_t kVersion = 1;
// Sections start at multiples of this, so that each can be mapped on its own.
inline constexpr std::uint32_t kAlignment = 4096;
// Bytes of the header before its texts.
inline constexpr std::size_t kFixedHeaderBytes = 88;
// The file name suffix the application offers for the format.
inline constexpr std::string_view kSuffix{".dmscan"};

// Field offsets in the fixed header.
inline constexpr std::size_t kVersionAt = 14;     // u16
inline constexpr std::size_t kHeaderBytesAt = 16; // u32: fixed header and texts
inline constexpr std::size_t kAlignmentAt = 20;   // u32
inline constexpr std::size_t kFileBytesAt = 24;   // u64
inline constexpr std::size_t kNodeCountAt = 32;   // u64
inline constexpr std::size_t kNodesAt = 40;       // u64: offset of the node section
inline constexpr std::size_t kArenaAt = 48;       // u64: offset of the name arena
inline constexpr std::size_t kArenaBytesAt = 56;  // u64: the arena's used bytes
inline constexpr std::size_t kTimestampAt = 64;   // i64
inline constexpr std::size_t kTotalAt = 72;       // i64: the root's size
inline constexpr std::size_t kFlagsAt = 80;       // u32, see below
inline constexpr std::size_t kTextsAt = kFixedHeaderBytes;

// Header flags.
inline constexpr std::uint32_t kDiskUsage = 1;
inline constexpr std::uint32_t kLinksOnce = 2;
inline constexpr std::uint32_t kFolderEntries = 4;
inline constexpr std::uint32_t kFollowLinks = 8;
inline constexpr std::uint32_t kOneFileSystem = 16;
inline constexpr std::uint32_t kStopped = 32;
inline constexpr std::uint32_t kElsewhere = 64; // the paths name nothing on any machine
inline constexpr std::uint32_t kRecorded = 128; // follow links, one file system, patterns
inline constexpr std::uint32_t kKnownFlags = 255;
} // namespace BinaryScanFormat

// What a binary scan file records besides its tree.
struct BinaryScanHeader
{
    std::string rootPath; // the scanned folder
    std::string hostName; // the machine that scanned it; empty: not recorded
    std::string program;  // what wrote the file, e.g. "dunmarrow-scan 1.0"
    std::int64_t timestamp = 0;
    bool stopped = false; // also set when the tree says so
    // The scan's measures where known; diskUsage and hardLinksOnce are the tree's, total is
    // its root's size.
    std::optional<RecordedScan> recorded;
};

// The numbers of a file's layout that its header records besides the texts.
struct BinaryScanLayout
{
    std::uint64_t nodeCount = 0;
    std::uint64_t arenaBytes = 0; // the name arena's used bytes
    std::int64_t total = 0;       // the root's size
    std::uint32_t flags = 0;      // BinaryScanFormat's header flags
};

// The header, its texts included, without the padding after it. It places the nodes at
// the first aligned offset after itself and the name arena at the first after the nodes,
// which depend only on the texts and the node count. For writers that lay the sections out
// themselves (writeBinaryScan(), synthetic files).
[[nodiscard]] std::string binaryScanHeader(const BinaryScanHeader& header,
                                           const std::vector<std::string>& unreadableFolders,
                                           const BinaryScanLayout& layout);

// This machine's name, for the header of a scan made here; empty when unknown.
[[nodiscard]] std::string thisHostName();

// Writes `tree` as a binary scan file to `out`. The tree may be one an edit left with
// entries no folder holds or with a child block above its folder: its nodes are written in
// post-order (a folder's children as one block before it, the root last) whatever its
// layout, which takes 8 bytes per entry while writing. False when writing failed (errno
// tells why; EINVAL on a big-endian machine). Any thread; `tree` is only read.
[[nodiscard]] bool writeBinaryScan(std::FILE* out, const FolderTree& tree,
                                   const BinaryScanHeader& header);
