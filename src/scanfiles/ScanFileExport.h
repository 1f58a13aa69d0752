// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileIdentity.h"
#include "ScanFileEntry.h"
#include "ScanObserver.h"
#include "ScanOptions.h"

#include <cstdint>
#include <vector>

// Turns the events of a scan file (or of merged parts, ScanFileMerger) into the reports a
// walk gives a streaming export (StreamingExport), with the totals a scan with `options`
// counts: so parts scanned apart and merged write what one scan writes. Keeps only the
// open folders and, when hard links count once, the files with several names met.
// Not thread-safe.
class ScanFileExport final : public ScanFileEvents
{
public:
    ScanFileExport(ScanObserver& sink, const ScanOptions& options);

    bool header(const ScanFileHeader& header) override;
    bool beginFolder(const ScanFileEntry& folder) override;
    bool entry(const ScanFileEntry& file) override;
    bool endFolder() override;

    // The header's scan time (0 when not written).
    [[nodiscard]] std::int64_t timestamp() const { return m_timestamp; }

private:
    struct Frame
    {
        std::int64_t total = 0;
        std::uint64_t device = 0;
    };

    ScanObserver& m_sink;
    ScanOptions m_options;
    std::vector<Frame> m_frames;
    FileIdentitySet m_hardLinks;
    std::int64_t m_timestamp = 0;
};
