// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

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
};

// Reports nothing; for callers that only want the tree.
class SilentScanObserver final : public ScanObserver
{
public:
    void enteringDirectory(std::string_view, std::string_view) override {}
    void measuringFile(std::string_view, std::string_view) override {}
    void failed(std::string_view) override {}
};
