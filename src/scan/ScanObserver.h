// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct EntryFigures;
struct HardLink;

// What a walk reports while it runs. Called on the scanning thread, synchronously, in walk
// order; the views are valid only during the call. `path` is the entry's full path as raw
// bytes and `name` its last component (a suffix of `path`).
class ScanObserver
{
public:
    virtual ~ScanObserver() = default;

    // Just before the walk descends into a folder entry (also one it will then leave out).
    virtual void enteringDirectory(std::string_view path, std::string_view name) = 0;
    // Just before the size of a non-folder entry is read.
    virtual void measuringFile(std::string_view path, std::string_view name) = 0;
    // After a non-folder entry has been counted into the tree, with the bytes it counts
    // for under the scan's measures.
    virtual void counted(std::int64_t /*bytes*/) {}
    // A failure, as one complete line without the line feed
    // ("Error getting folder contents: ...").
    virtual void failed(std::string_view line) = 0;

    // The result as it is made, for a sink that writes it out instead of keeping a tree.
    // Folders nest: each folderOpened() (the root's first) is matched by folderClosed() with
    // the folder's total when it is kept, or folderDropped() when it is left out with
    // everything reported inside it since. A walk that is stopped ends without the match.
    // `modified`: the entry's modification time in seconds since the epoch, to the second
    // (a tree keeps only its day, an export keeps it whole). `readError`: a folder that could
    // not be read, kept with its own figures (the walk reports none of its entries and
    // closes it with those; one it had opened already it first reports dropped).
    virtual void folderOpened(std::string_view /*name*/, const EntryFigures& /*own*/,
                              std::optional<std::uint64_t> /*otherDevice*/,
                              std::optional<std::int64_t> /*modified*/, bool /*readError*/)
    {
    }
    // A non-folder counted into the open folder; `link` for a file with several names,
    // `repeated` when it counts as 0 as a later name of one counted before.
    virtual void fileAdded(std::string_view /*name*/, const EntryFigures& /*figures*/,
                           const HardLink* /*link*/, bool /*repeated*/, bool /*notRegular*/,
                           std::optional<std::int64_t> /*modified*/)
    {
    }
    virtual void folderClosed(std::int64_t /*total*/) {}
    virtual void folderDropped() {}
};

// Reports nothing; for callers that only want the tree.
class SilentScanObserver final : public ScanObserver
{
public:
    void enteringDirectory(std::string_view, std::string_view) override {}
    void measuringFile(std::string_view, std::string_view) override {}
    void failed(std::string_view) override {}
};
