// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileIdentity.h"
#include "ScanFileEntry.h"
#include "ScanOptions.h"
#include "StreamingExport.h"

#include <cstdint>
#include <optional>
#include <vector>

// Turns the events of a scan file (or of merged parts, ScanFileMerger) into the reports a
// walk gives a streaming export (StreamingExport), with the totals a scan with `options`
// counts: so parts scanned apart and merged write what one scan writes. Keeps only the
// open folders and, when hard links count once, the files with several names met.
// Not thread-safe.
class ScanFileExport final : public ScanFileEvents
{
public:
    // A file with several names, where it was first met, and what it counted there.
    struct FirstName
    {
        FileIdentity identity;
        std::int64_t counted = 0;
    };

    // `outerDevice`, when given, makes the events a folder inside an export on that device
    // rather than a whole one (its root records a device only where it differs).
    ScanFileExport(StreamingExport& sink, const ScanOptions& options,
                   std::optional<std::uint64_t> outerDevice = std::nullopt);

    bool header(const ScanFileHeader& header) override;
    bool beginFolder(const ScanFileEntry& folder) override;
    bool entry(const ScanFileEntry& file) override;
    bool endFolder() override;

    // The header's scan time (0 when not written).
    [[nodiscard]] std::int64_t timestamp() const { return m_timestamp; }

    // Where hard links count once: each file with several names met for the first time
    // here is added to `names`, in order, so that a folder exported apart can be counted
    // into another export (addExportedFolder).
    void keepFirstNames(std::vector<FirstName>* names) { m_firstNames = names; }
    // The device of the folder open now.
    [[nodiscard]] std::uint64_t device() const { return m_frames.back().device; }
    // Counts into the folder open now a subfolder exported apart (its bytes are the sink's
    // business) whose total there was `total` with `firstNames` met first in it: those met
    // here before count again no more. Exact while no sum in the subfolder reached
    // FolderNode::kMaxSize (total below it).
    void addExportedFolder(std::int64_t total, const std::vector<FirstName>& firstNames);

private:
    struct Frame
    {
        std::int64_t total = 0;
        std::uint64_t device = 0;
    };

    StreamingExport& m_sink;
    ScanOptions m_options;
    std::vector<Frame> m_frames;
    std::optional<std::uint64_t> m_outerDevice;
    FileIdentitySet m_hardLinks;
    std::vector<FirstName>* m_firstNames = nullptr;
    std::int64_t m_timestamp = 0;
};
