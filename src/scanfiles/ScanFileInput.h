// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

// How far reading has come, shared with another thread that shows it or cancels it.
struct ScanFileProgress
{
    std::atomic<std::uint64_t> bytesRead{0};  // of the files as stored (compressed or not)
    std::atomic<std::uint64_t> bytesTotal{0}; // grows as each file is opened
    std::atomic<bool> cancel{false};          // raised: reading ends with a failure
};

// The bytes of a scan file, plain or gzip-compressed (detected from the first two bytes, as
// `gzip` and `ncdu -o- | gzip` make them; concatenated members are read as one text).
// Compressed files are read through zlib in fixed-size pieces, plain ones as they are in
// the pieces asked for, so memory stays bounded whatever the size.
// Not thread-safe; one object reads one file.
class ScanFileInput
{
public:
    ScanFileInput() = default;
    ~ScanFileInput();
    ScanFileInput(const ScanFileInput&) = delete;
    ScanFileInput& operator=(const ScanFileInput&) = delete;

    // Opens `path`; on failure returns the reason ("Permission denied", "is a folder, not
    // a scan file"), otherwise an empty text. Only a regular file is read: a pipe, device or
    // folder is refused at once, without waiting for a writer. The open itself may block on
    // a hung file system, so the GUI thread never calls it.
    [[nodiscard]] std::string open(const std::string& path);
    // Counts into `progress` (which must outlive this object) and stops when it is
    // cancelled; nullptr for none.
    void setProgress(ScanFileProgress* progress) { m_progress = progress; }
    // Reads up to `capacity` bytes; returns the count, 0 at the end, -1 on a failure,
    // whose reason is then in problem().
    [[nodiscard]] long read(char* buffer, std::size_t capacity);
    [[nodiscard]] bool compressed() const { return m_compressed; }
    [[nodiscard]] const std::string& problem() const { return m_problem; }

private:
    [[nodiscard]] long readPlain(char* buffer, std::size_t capacity);

    void* m_file = nullptr; // gzFile, kept opaque so zlib stays out of the header
    int m_plain = -1;       // the descriptor of a file that is not compressed
    bool m_compressed = false;
    std::string m_problem;
    ScanFileProgress* m_progress = nullptr;
    std::uint64_t m_counted = 0; // bytes of the file already added to the progress
};
