// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NcduJsonWriter.h"
#include "ScanObserver.h"
#include "ScanOptions.h"

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Writes a scan in ncdu's JSON export format while the walk runs (see streamFolder()):
// each entry goes out as the walk reports it, so memory holds only the open folders,
// whatever the size of the tree. The bytes equal NcduJsonWriter::write()'s for the same
// walk.
//
// The header carries the total, known only at the end, so the entries go first to a spool,
// an unnamed temporary file that vanishes with the process whatever ends it. A folder the
// walk drops after reporting part of it is cut off the spool's end again. writeTo() then
// writes the header, the spool and the closing bracket to the destination, the spool's
// bytes copied by the kernel.
//
// Where the output is a regular file and the total can be guessed beforehand (a merge of
// parts, whose headers record theirs), writeInPlace() skips the spool: the header goes first
// with the guess, the entries follow it straight into the file, and the true total is
// written over the guess at the end; only when the two differ in length is the rest of the
// file moved to make room, which is rare.
//
// Lines of failures and progress go on to `reporter`. Not thread-safe: the walking thread
// drives it. Written in place, it starts a thread that syncs the output as it grows, joined
// by the destructor.
class StreamingExport final : public ScanObserver
{
public:
    StreamingExport(ScanObserver& reporter, std::string rootPath, ScanOptions options);
    ~StreamingExport() override;
    StreamingExport(const StreamingExport&) = delete;
    StreamingExport& operator=(const StreamingExport&) = delete;

    // Creates the spool in `folder`; an empty text on success, otherwise "<folder>: reason".
    [[nodiscard]] std::string open(const std::string& folder);
    // How much an export written in place gathers before handing it to the disk, so that
    // the sync at the end finds little left to write.
    static constexpr std::uint64_t kWritebackBytes = 32 << 20;

    // Writes straight into `out`, a regular file at its start, from here on; the header
    // records `timestamp` and, until finishInPlace(), `guessedTotal`. Every `writebackBytes`
    // written, the disk is asked to take them, and a thread of the export's own makes them
    // durable (fdatasync) while writing goes on. An empty text on success, otherwise why
    // `out` cannot be written in place (then open() may still be used).
    [[nodiscard]] std::string openInPlace(std::FILE* out, std::int64_t timestamp,
                                          std::int64_t guessedTotal,
                                          std::uint64_t writebackBytes = kWritebackBytes);
    // Writes only the entries (no header, no closing bracket), in buffers of `bufferBytes`
    // handed to `out`, for a folder exported apart that another export takes in with
    // appendExported(); the root keeps the name its report gives. finishBody() hands over
    // what is buffered (false when writing failed).
    void openBody(NcduJsonWriter::BufferSink& out, std::size_t bufferBytes);
    [[nodiscard]] bool finishBody();
    // Puts bytes of a folder exported apart (openBody()) at the current place, as the
    // entry that follows those written so far.
    void appendExported(std::string_view bytes);
    // Bytes written so far, and dropping those written after such a position.
    [[nodiscard]] std::uint64_t position() const;
    void rewind(std::uint64_t position);
    // The root's total once it is closed.
    [[nodiscard]] std::int64_t total() const { return m_total; }
    // Folders written with a read-error mark so far (those cut off again not counted).
    [[nodiscard]] std::uint64_t readErrors() const { return m_readErrors; }
    // Whether the walk ended with its root folder kept: only then is there a scan to write.
    [[nodiscard]] bool complete() const { return m_complete; }
    // Writes the whole export to `out`; false when writing failed (errno tells why).
    [[nodiscard]] bool writeTo(std::FILE* out, std::int64_t timestamp);
    // Ends an export opened in place: the closing bracket, and the total in the header.
    // False when writing failed (errno tells why).
    [[nodiscard]] bool finishInPlace();

    void enteringDirectory(std::string_view path, std::string_view name) override;
    void measuringFile(std::string_view path, std::string_view name) override;
    void counted(std::int64_t bytes) override;
    void failed(std::string_view line) override;
    void folderOpened(std::string_view name, const EntryFigures& own,
                      std::optional<std::uint64_t> otherDevice,
                      std::optional<std::int64_t> modified, bool readError) override;
    void fileAdded(std::string_view name, const EntryFigures& figures, const HardLink* link,
                   bool repeated, bool notRegular, std::optional<std::int64_t> modified) override;
    // As fileAdded(), where `text` may be the file's object as a scan file has it
    // (ScanFileEntry::text and keys, read as these values): it is put as it is when it is
    // what would be written.
    void fileAdded(std::string_view name, const EntryFigures& figures, const HardLink* link,
                   bool repeated, bool notRegular, std::optional<std::int64_t> modified,
                   std::string_view text, std::uint16_t keys);
    void folderClosed(std::int64_t total) override;
    void folderDropped() override;

private:
    void writeBackWhenDue();
    void startWriteback();
    void syncAsItGoes();

    ScanObserver& m_reporter;
    std::string m_rootPath;
    ScanOptions m_options;
    std::FILE* m_spool = nullptr;
    std::unique_ptr<NcduJsonWriter> m_writer;
    std::FILE* m_inPlace = nullptr;  // the output, when written in place
    std::uint64_t m_totalAt = 0;     // where the header's total starts, in place
    std::size_t m_guessLength = 0;   // the length of the total written there first
    std::uint64_t m_writtenBack = 0; // bytes of the output handed to the disk so far
    std::uint64_t m_writebackBytes = kWritebackBytes;
    std::vector<std::uint64_t> m_marks;        // spool position where each open folder starts
    std::vector<std::uint64_t> m_readErrorsAt; // m_readErrors when each open folder started
    std::uint64_t m_readErrors = 0;
    std::int64_t m_total = 0;
    bool m_complete = false;
    // A thread of its own makes the output durable piece by piece while it is written, so
    // that the sync at the end has little left to wait for.
    std::thread m_syncer;
    std::mutex m_syncMutex;
    std::condition_variable m_syncWanted;
    bool m_syncDue = false; // guarded by m_syncMutex, as is m_syncEnd
    bool m_syncEnd = false;
    bool m_body = false; // openBody()
};
