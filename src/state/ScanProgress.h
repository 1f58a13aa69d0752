// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

// How far one scan has come: entries and bytes counted so far, the folder and the file it
// is at. The scanning thread writes it for every entry at the cost of a relaxed add or one
// uncontended lock; readers sample it on a timer, so the interface is never woken per entry.
// Any thread. Shared by pointer between the job and its controller.
class ScanProgress
{
public:
    struct Sample
    {
        quint64 entries = 0;
        quint64 bytes = 0;
        std::string folder;
        std::string file;
        // How often each path has been written; a reader compares them with its last sample
        // to tell a new write of an equal path from no write.
        quint64 folderWrites = 0;
        quint64 fileWrites = 0;
    };

    void enterFolder(std::string_view path);
    void measureFile(std::string_view path);
    void addBytes(std::int64_t bytes);

    [[nodiscard]] quint64 entries() const { return m_entries.load(std::memory_order_relaxed); }
    [[nodiscard]] quint64 bytes() const { return m_bytes.load(std::memory_order_relaxed); }
    // Both paths and their write counts as one consistent whole, and the counters.
    [[nodiscard]] Sample sample() const;

private:
    std::atomic<quint64> m_entries{0};
    std::atomic<quint64> m_bytes{0};
    mutable std::mutex m_mutex; // guards the paths and their write counts
    std::string m_folder;
    std::string m_file;
    quint64 m_folderWrites = 0;
    quint64 m_fileWrites = 0;
};
