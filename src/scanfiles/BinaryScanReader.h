// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BinaryScanFile.h"
#include "FolderTree.h"
#include "ScanFileEntry.h"
#include "ScanFileError.h"
#include "ScanFileInput.h"
#include "StableFileMapping.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

// An opened binary scan file: its tree, whose arenas lie in the file's mapping, and its
// header.
struct BinaryScan
{
    std::shared_ptr<const FolderTree> tree; // owns the mapping; unmapped when it dies
    BinaryScanHeader header;
    std::uint64_t fileBytes = 0;
    // The file's image, which tells whether the file changed since; null for bytes in
    // memory.
    std::shared_ptr<const StableFileMapping> file;
};

struct BinaryScanResult
{
    BinaryScan scan;                    // empty when `error` is set
    std::optional<ScanFileError> error; // the byte offset and what was wrong there
};

// Opens binary scan files (BinaryScanFile.h) by mapping them read-only through
// StableFileMapping, so that a file another program truncates or rewrites while it is open
// keeps, for the tree, the bytes it had (no SIGBUS, no structure changing under a reader);
// open() and walk() then fail with "the scan file changed while it was open". No offset or
// count of the file is used before it is checked against the file's size. At open, the
// header and the structure are checked: every node's name offset lies in the name arena;
// each folder's record fits its chunk; each entry's record holds its name, and the name is
// a file name (EntryName.h: not empty, ".", "..", no '/' or NUL; the root's name is the
// header's path), so no unsafe name is ever handed out; each folder's child block lies
// strictly below the folder; the blocks are disjoint and, with the root (the last node, a
// folder), hold every node exactly once (one bit per node while checking; the nodes are
// read through the file 1 MiB at a time, so checking holds no more). So no walk of the
// tree can leave it, loop or visit a node twice. Files' extras are not checked at open;
// FolderTree bounds every read of them by the record's chunk. A damaged file is refused
// through ScanFileError, e.g. "byte 0x1040: node 4: child block 2..5 overlaps another
// folder's" or "byte 0x1040: node 4: entry name ".." at byte 8200 is not a file name".
// All functions are synchronous, may block on the file system, run on any thread and never
// throw except std::bad_alloc.
class BinaryScanReader
{
public:
    // Whether the file at `path` is a regular file that starts with the format's mark.
    [[nodiscard]] static bool isBinaryScanFile(const std::string& path);
    // Maps and checks the file. `progress`, when given, counts the nodes checked as bytes
    // and cancels.
    [[nodiscard]] static BinaryScanResult open(const std::string& path,
                                               ScanFileProgress* progress = nullptr);
    // The same for bytes in memory that `owner` keeps alive (for tests and fuzzing);
    // `bytes` must be aligned to 8 bytes.
    [[nodiscard]] static BinaryScanResult fromBytes(std::shared_ptr<const void> owner,
                                                    std::span<const char> bytes,
                                                    const std::string& file,
                                                    ScanFileProgress* progress = nullptr);
    // Reads the file as a scan file's events, in document order (see ScanFileEvents); the
    // root is named by the header's root path.
    [[nodiscard]] static std::optional<ScanFileError>
    read(const std::string& path, ScanFileEvents& events, ScanFileProgress* progress = nullptr);
    // The events of an opened file.
    [[nodiscard]] static std::optional<ScanFileError> walk(const BinaryScan& scan,
                                                           const std::string& file,
                                                           ScanFileEvents& events,
                                                           ScanFileProgress* progress = nullptr);

    struct Layout; // where the sections lie; only this class's code makes one

private:
    [[nodiscard]] static BinaryScanResult check(std::shared_ptr<const void> owner,
                                                std::span<const char> bytes,
                                                const std::string& file, ScanFileProgress* progress,
                                                int fd);
    [[nodiscard]] static std::shared_ptr<FolderTree>
    treeOver(std::shared_ptr<const void> owner, std::span<const char> bytes, const Layout& layout);
    [[nodiscard]] static std::optional<std::string>
    checkNodes(const FolderTree& tree, const Layout& layout, ScanFileProgress* progress);
    [[nodiscard]] static std::optional<std::string>
    checkName(const FolderTree& tree, const FolderNode& node, std::uint64_t arenaAt);
};
