// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"
#include "ScanOptions.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

// Writes a scan result in ncdu's JSON export format, version 1.2:
//   [1,2,{"progname":...,"progver":...,"timestamp":...,"dunmarrow":{options, total}},
//   [{"name":"<root path>","asize":A,"dsize":D},{"name":"file","asize":A,"dsize":D},
//    [{"name":"folder",...},...]]]
// Every record carries the entry's own figures whatever the scan counted: length (asize)
// and allocated bytes (dsize); a folder its own entry's, not its total, since readers add
// up. A file with several names also carries "ino", "nlink" and "hlnkc", a folder on
// another device "dev", anything that is not a regular file or folder "notreg", a folder
// that could not be read "read_error". The header records the measures the scan used, its
// total by them, and whether the scan was stopped before it had seen everything. Names are the raw
// bytes, escaped as ncdu escapes them, so that any name survives a round trip through ncdu. The
// tree is walked without recursion, through a large buffer, with no allocation per entry. Not
// thread-safe.
class NcduJsonWriter
{
public:
    // Where a writer without a stream sends its bytes: each full buffer is handed over
    // whole, and an empty one of the same size comes back (null: writing failed), so that
    // nothing is copied on the way.
    class BufferSink
    {
    public:
        virtual ~BufferSink() = default;
        [[nodiscard]] virtual std::unique_ptr<char[]> exchange(std::unique_ptr<char[]> full,
                                                               std::size_t used) = 0;
    };

    // `bufferBytes`: how much is gathered before each write to `out`.
    explicit NcduJsonWriter(std::FILE* out, std::size_t bufferBytes = kBufferBytes);
    // Hands its buffers of `bufferBytes` to `sink` instead; rewind() then only goes back
    // within the buffer.
    NcduJsonWriter(BufferSink& sink, std::size_t bufferBytes);

    // Writes the whole document; false when writing failed (errno tells why). The header
    // records what the sizes count (disk usage, links once) as the tree counted them, and
    // the rest of the walk's options (links followed, one file system, patterns) from
    // `options`. `stopped`: the scan ended early (also written when the tree says so), so
    // that a later comparison reads what is missing as not seen rather than deleted.
    [[nodiscard]] bool write(const FolderTree& tree, std::string_view rootPath,
                             std::int64_t timestamp, const ScanOptions& options = {},
                             bool stopped = false);

    // The pieces of write(), for a writer that streams entries as a walk meets them
    // (StreamingExport); together they give the same bytes.
    struct Record
    {
        std::string_view name;
        EntryFigures own;
        std::optional<std::uint64_t> device; // a folder on another device than its parent
        std::optional<HardLink> link;
        bool notRegular = false;
        bool readError = false; // a folder that could not be read
        // Seconds since the epoch; written as 0 when earlier, not written when unknown.
        std::optional<std::int64_t> modified;
    };
    // Whether writeRecord(record) writes exactly `text`: an entry's object as the reader
    // hands it over (ScanFileEntry::text, `keys` its keys), whose values `record` holds
    // unchanged. Then it may be put as it is, without formatting it anew.
    [[nodiscard]] static bool writesAs(const Record& record, std::string_view text,
                                       std::uint16_t keys);
    // With `totalAt`, the position of the total's digits goes there, for a writer that
    // writes an estimate first and the true total over it at the end.
    void writeHeader(std::int64_t timestamp, const ScanOptions& options, std::int64_t total,
                     bool stopped = false, std::uint64_t* totalAt = nullptr);
    void writeRecord(const Record& record);
    // Bytes put so far. rewind() drops those after `position`; past the buffer it cuts the
    // output file, which must then be a regular file opened for writing.
    [[nodiscard]] std::uint64_t position() const { return m_flushed + m_used; }
    [[nodiscard]] bool rewind(std::uint64_t position);
    // Writes out the buffer; false when writing failed (errno tells why).
    [[nodiscard]] bool finish();
    // Puts `bytes` as they are: large ones go straight to the output, past the buffer.
    void putBlock(std::string_view bytes);
    void put(char c)
    {
        if (m_used == m_capacity)
            flush();
        m_buffer[m_used++] = c;
    }
    void put(std::string_view text)
    {
        if (text.size() > m_capacity - m_used)
            return putInPieces(text);
        std::memcpy(m_buffer.get() + m_used, text.data(), text.size());
        m_used += text.size();
    }

    static constexpr std::size_t kBufferBytes = 1 << 20;

private:
    void writeEntry(const FolderTree& tree, const FolderNode& node, std::string_view name);
    void putField(std::string_view key, std::int64_t value);
    void putField(std::string_view key, std::uint64_t value);
    void putFlag(std::string_view key, bool value);
    void putInPieces(std::string_view text);
    void putEscaped(std::string_view text);
    void putNumber(std::int64_t value);
    void flush();
    void fail();

    std::FILE* m_out = nullptr;
    BufferSink* m_sink = nullptr;
    std::size_t m_capacity;
    // Not zeroed: a small scan touches only the pages it writes.
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
    std::uint64_t m_flushed = 0; // bytes handed to m_out
    bool m_failed = false;
    int m_error = 0; // errno of the first failure
};
