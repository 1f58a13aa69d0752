// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScanFileEntry.h"

#include <cstdint>
#include <optional>
#include <string>

// What a scan file holds, in figures, gathered as it is read: its tree is not kept, so a
// file of any size is summed in fixed memory.
struct ScanFileSummary
{
    std::string rootPath;
    std::string progname;
    std::string format;   // empty: ncdu JSON of majorVersion.minorVersion
    std::string hostName; // empty: not recorded
    std::uint64_t majorVersion = 0;
    std::uint64_t minorVersion = 0;
    std::int64_t timestamp = 0;
    std::optional<RecordedScan> recorded;
    std::uint64_t folders = 0; // the root included
    std::uint64_t files = 0;   // every other entry, excluded ones included
    std::uint64_t excluded = 0;
    std::uint64_t readErrors = 0;
    std::int64_t apparent = 0; // every entry's "asize" added up, each name of a file counted
    std::int64_t disk = 0;     // the same for "dsize"

    // "key: value" lines, one fact a line, for people and scripts alike.
    [[nodiscard]] std::string text(const std::string& file, bool compressedNote) const;
};

// Sums the events of one scan file into a summary. Not thread-safe.
class ScanFileSummer final : public ScanFileEvents
{
public:
    bool header(const ScanFileHeader& header) override;
    bool beginFolder(const ScanFileEntry& folder) override;
    bool entry(const ScanFileEntry& file) override;
    bool endFolder() override { return true; }

    [[nodiscard]] const ScanFileSummary& summary() const { return m_summary; }

private:
    void add(const ScanFileEntry& entry);

    ScanFileSummary m_summary;
};
