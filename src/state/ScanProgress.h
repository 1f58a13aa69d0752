// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
        std::uint64_t entries = 0;
        std::uint64_t bytes = 0;
        std::string folder;
        std::string file;
        // How often each path has been written; a reader compares them with its last sample
        // to tell a new write of an equal path from no write.
        std::uint64_t folderWrites = 0;
        std::uint64_t fileWrites = 0;
    };

    void enterFolder(std::string_view path);
    void measureFile(std::string_view path);
    void addBytes(std::int64_t bytes);

    [[nodiscard]] std::uint64_t entries() const
    {
        return m_entries.load(std::memory_order_relaxed);
    }
    [[nodiscard]] std::uint64_t bytes() const { return m_bytes.load(std::memory_order_relaxed); }
    // Both paths and their write counts as one consistent whole, and the counters.
    [[nodiscard]] Sample sample() const;

private:
    std::atomic<std::uint64_t> m_entries{0};
    std::atomic<std::uint64_t> m_bytes{0};
    mutable std::mutex m_mutex; // guards the paths and their write counts
    std::string m_folder;
    std::string m_file;
    std::uint64_t m_folderWrites = 0;
    std::uint64_t m_fileWrites = 0;
};
