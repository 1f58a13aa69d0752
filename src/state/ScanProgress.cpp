// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanProgress.h"

// The scanning thread bumps relaxed counters and overwrites the current paths under the mutex, and
// sample() copies both out for a reader.
void ScanProgress::enterFolder(std::string_view path)
{
    m_entries.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard lock(m_mutex);
    m_folder.assign(path);
    ++m_folderWrites;
}

void ScanProgress::measureFile(std::string_view path)
{
    m_entries.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard lock(m_mutex);
    m_file.assign(path);
    ++m_fileWrites;
}

void ScanProgress::addBytes(std::int64_t bytes)
{
    // Cast to unsigned, -1 would wrap and lower the total by one.
    if (bytes > 0)
        m_bytes.fetch_add(std::uint64_t(bytes), std::memory_order_relaxed);
}

ScanProgress::Sample ScanProgress::sample() const
{
    Sample taken;
    // Read before the lock, so the counters may lag behind the paths.
    taken.entries = entries();
    taken.bytes = this->bytes();
    std::lock_guard lock(m_mutex);
    taken.folder = m_folder;
    taken.file = m_file;
    taken.folderWrites = m_folderWrites;
    taken.fileWrites = m_fileWrites;
    return taken;
}
