// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

// The bytes of a scan file, plain or gzip-compressed (detected from the content, as
// `gzip` and `ncdu -o- | gzip` make them; concatenated members are read as one text).
// Reads through zlib in fixed-size pieces, so memory stays bounded whatever the size.
// Not thread-safe; one object reads one file.
class ScanFileInput
{
public:
    ScanFileInput() = default;
    ~ScanFileInput();
    ScanFileInput(const ScanFileInput&) = delete;
    ScanFileInput& operator=(const ScanFileInput&) = delete;

    // Opens `path`; on failure returns the reason ("Permission denied", "is a folder, not
    // a scan file"), otherwise an empty text.
    [[nodiscard]] std::string open(const std::string& path);
    // Reads up to `capacity` bytes; returns the count, 0 at the end, -1 on a failure,
    // whose reason is then in problem().
    [[nodiscard]] long read(char* buffer, std::size_t capacity);
    [[nodiscard]] bool compressed() const { return m_compressed; }
    [[nodiscard]] const std::string& problem() const { return m_problem; }

private:
    void* m_file = nullptr; // gzFile, kept opaque so zlib stays out of the header
    bool m_compressed = false;
    std::string m_problem;
};
