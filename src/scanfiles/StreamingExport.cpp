// SPDX-License-Identifier: GPL-3.0-or-later
#include "StreamingExport.h"

#include "SystemError.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <functional>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr std::size_t kSpoolBufferBytes = 64 * 1024;

// An unnamed file in `folder` (O_TMPFILE), or where the file system has none, a named one
// that is unlinked at once.
int createSpool(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    std::string name = folder + "/.dunmarrow-spool-XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0)
        ::unlink(name.c_str());
    return named;
}

// Copies bytes `from` to `length` of the file `in` through a buffer, handing each piece to
// `put`, which says whether it took it all.
bool copyThrough(int in, std::uint64_t from, std::uint64_t length,
                 const std::function<bool(const char*, std::size_t)>& put)
{
    char buffer[1 << 16];
    while (from < length) {
        const ssize_t got =
            ::pread(in, buffer, std::size_t(std::min<std::uint64_t>(length - from, sizeof buffer)),
                    off_t(from));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            errno = got == 0 ? EIO : errno; // the spool is shorter than what was put into it
            return false;
        }
        if (!put(buffer, std::size_t(got)))
            return false;
        from += std::uint64_t(got);
    }
    return true;
}

// Copies `length` bytes from the start of `in` to `out` at its position: in the kernel
// where it can (copy_file_range between files, sendfile into pipes and devices), else
// through a buffer.
bool copyAll(int in, int out, std::uint64_t length)
{
    off_t from = 0;
    bool ranges = true;
    while (std::uint64_t(from) < length) {
        const std::size_t piece = std::size_t(std::min<std::uint64_t>(length - from, 1 << 30));
        const ssize_t copied = ranges ? ::copy_file_range(in, &from, out, nullptr, piece, 0)
                                      : ::sendfile(out, in, &from, piece);
        if (copied == 0) {
            errno = EIO; // the spool is shorter than what was put into it
            return false;
        }
        if (copied > 0 || errno == EINTR)
            continue;
        if (!ranges)
            return copyThrough(in, std::uint64_t(from), length,
                               [out](const char* data, std::size_t size) {
                                   return ::write(out, data, size) == ssize_t(size);
                               });
        ranges = false;
    }
    return true;
}

std::string numberText(std::int64_t value)
{
    char digits[24];
    return {digits, std::to_chars(digits, digits + sizeof digits, value).ptr};
}

// Moves the bytes [from, end) of the file `fd` by `delta`, ending the file after them.
bool moveTail(int fd, std::uint64_t from, std::uint64_t end, std::int64_t delta)
{
    std::vector<char> buffer(std::size_t(1) << 20);
    const auto move = [&](std::uint64_t at, std::size_t size) {
        const bool read = ::pread(fd, buffer.data(), size, off_t(at)) == ssize_t(size);
        if (read &&
            ::pwrite(fd, buffer.data(), size, off_t(std::int64_t(at) + delta)) == ssize_t(size))
            return true;
        errno = errno == 0 ? EIO : errno;
        return false;
    };
    errno = 0;
    if (delta > 0) { // back to front, so that nothing is written over before it is moved
        for (std::uint64_t stop = end; stop > from;) {
            const auto size = std::size_t(std::min<std::uint64_t>(stop - from, buffer.size()));
            stop -= size;
            if (!move(stop, size))
                return false;
        }
        return true;
    }
    for (std::uint64_t at = from; at < end;) {
        const auto size = std::size_t(std::min<std::uint64_t>(end - at, buffer.size()));
        if (!move(at, size))
            return false;
        at += size;
    }
    return ::ftruncate(fd, off_t(std::int64_t(end) + delta)) == 0;
}

} // namespace

StreamingExport::StreamingExport(ScanObserver& reporter, std::string rootPath, ScanOptions options)
    : m_reporter(reporter), m_rootPath(std::move(rootPath)), m_options(std::move(options))
{
}

StreamingExport::~StreamingExport()
{
    if (m_syncer.joinable()) {
        {
            const std::lock_guard lock(m_syncMutex);
            m_syncEnd = true;
        }
        m_syncWanted.notify_one();
        m_syncer.join();
    }
    m_writer.reset();
    if (m_spool)
        std::fclose(m_spool);
}

std::string StreamingExport::open(const std::string& folder)
{
    const int fd = createSpool(folder);
    if (fd < 0)
        return describeError(folder, errno);
    m_spool = ::fdopen(fd, "w+");
    if (!m_spool) {
        const int error = errno;
        ::close(fd);
        return describeError(folder, error);
    }
    // A small buffer: the spool takes many writes at little cost, and the export's memory
    // stays a few pages above the walk's own.
    m_writer = std::make_unique<NcduJsonWriter>(m_spool, kSpoolBufferBytes);
    return {};
}

std::string StreamingExport::openInPlace(std::FILE* out, std::int64_t timestamp,
                                         std::int64_t guessedTotal, std::uint64_t writebackBytes)
{
    struct stat status
    {
    };
    const int fd = ::fileno(out);
    // Appending would put the total at the end rather than in the header.
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || std::ftell(out) != 0 ||
        (::fcntl(fd, F_GETFL) & O_APPEND) != 0)
        return "not a plain file written from its start";
    m_inPlace = out;
    m_writebackBytes = writebackBytes;
    m_writer = std::make_unique<NcduJsonWriter>(out, kSpoolBufferBytes);
    m_writer->writeHeader(timestamp, m_options, guessedTotal, false, &m_totalAt);
    m_guessLength = numberText(guessedTotal).size();
    return {};
}

void StreamingExport::openBody(NcduJsonWriter::BufferSink& out, std::size_t bufferBytes)
{
    m_body = true;
    m_writer = std::make_unique<NcduJsonWriter>(out, bufferBytes);
}

bool StreamingExport::finishBody()
{
    return m_writer->finish();
}

void StreamingExport::appendExported(std::string_view bytes)
{
    m_writer->putBlock(bytes);
    writeBackWhenDue();
}

std::uint64_t StreamingExport::position() const
{
    return m_writer->position();
}

void StreamingExport::rewind(std::uint64_t position)
{
    // A failed rewind marks the writer failed, which the end reports.
    (void)m_writer->rewind(position);
    m_writtenBack = std::min(m_writtenBack, position);
}

bool StreamingExport::finishInPlace()
{
    m_writer->put("]\n");
    if (!m_writer->finish())
        return false;
    const int fd = ::fileno(m_inPlace);
    const std::string total = numberText(m_total);
    const std::size_t length = total.size();
    if (length != m_guessLength && !moveTail(fd, m_totalAt + m_guessLength, m_writer->position(),
                                             std::int64_t(length) - std::int64_t(m_guessLength)))
        return false;
    return ::pwrite(fd, total.data(), length, off_t(m_totalAt)) == ssize_t(length);
}

void StreamingExport::writeBackWhenDue()
{
    if (m_inPlace && m_writer->position() - m_writtenBack >= m_writebackBytes)
        startWriteback();
}

// Starts the disk writing what is in the output so far, without waiting for it.
void StreamingExport::startWriteback()
{
    if (!m_writer->finish())
        return; // told at the end
    const std::uint64_t written = m_writer->position();
    (void)::sync_file_range(::fileno(m_inPlace), off_t(m_writtenBack),
                            off_t(written - m_writtenBack), SYNC_FILE_RANGE_WRITE);
    m_writtenBack = written;
    if (!m_syncer.joinable()) {
        try {
            m_syncer = std::thread([this] { syncAsItGoes(); });
        } catch (const std::system_error&) {
            return; // without a thread of its own, the sync at the end does it all
        }
    }
    {
        const std::lock_guard lock(m_syncMutex);
        m_syncDue = true;
    }
    m_syncWanted.notify_one();
}

void StreamingExport::syncAsItGoes()
{
    const int fd = ::fileno(m_inPlace);
    std::unique_lock lock(m_syncMutex);
    for (;;) {
        m_syncWanted.wait(lock, [&] { return m_syncEnd || m_syncDue; });
        if (m_syncEnd)
            return;
        m_syncDue = false; // what is written until the sync starts goes with it
        lock.unlock();
        (void)::fdatasync(fd); // a failure shows in the sync at the end
        lock.lock();
    }
}

bool StreamingExport::writeTo(std::FILE* out, std::int64_t timestamp)
{
    if (!m_writer->finish())
        return false;
    const std::uint64_t length = m_writer->position();
    NcduJsonWriter header(out);
    header.writeHeader(timestamp, m_options, m_total);
    if (!header.finish())
        return false;
    const int outFd = ::fileno(out);
    if (outFd < 0) { // a stream without a descriptor, such as a compressing one
        const auto put = [out](const char* data, std::size_t size) {
            return std::fwrite(data, 1, size, out) == size;
        };
        return copyThrough(::fileno(m_spool), 0, length, put) && put("]\n", 2) &&
               std::fflush(out) == 0;
    }
    if (!copyAll(::fileno(m_spool), outFd, length))
        return false;
    return ::write(outFd, "]\n", 2) == 2;
}

void StreamingExport::enteringDirectory(std::string_view path, std::string_view name)
{
    m_reporter.enteringDirectory(path, name);
}

void StreamingExport::measuringFile(std::string_view path, std::string_view name)
{
    m_reporter.measuringFile(path, name);
}

void StreamingExport::counted(std::int64_t bytes)
{
    m_reporter.counted(bytes);
}

void StreamingExport::failed(std::string_view line)
{
    m_reporter.failed(line);
}

void StreamingExport::folderOpened(std::string_view name, const EntryFigures& own,
                                   std::optional<std::uint64_t> otherDevice,
                                   std::optional<std::int64_t> modified, bool readError)
{
    const bool root = m_marks.empty();
    m_marks.push_back(m_writer->position());
    m_readErrorsAt.push_back(m_readErrors);
    m_readErrors += readError ? 1 : 0;
    m_writer->put(root ? "[" : ",\n[");
    m_writer->writeRecord({root && !m_body ? std::string_view(m_rootPath) : name, own, otherDevice,
                           std::nullopt, false, readError, modified});
}

void StreamingExport::fileAdded(std::string_view name, const EntryFigures& figures,
                                const HardLink* link, bool repeated, bool notRegular,
                                std::optional<std::int64_t> modified)
{
    fileAdded(name, figures, link, repeated, notRegular, modified, {}, 0);
}

void StreamingExport::fileAdded(std::string_view name, const EntryFigures& figures,
                                const HardLink* link, bool repeated, bool notRegular,
                                std::optional<std::int64_t> modified, std::string_view text,
                                std::uint16_t keys)
{
    // As the tree keeps them: the counted figure stops at the largest size a node holds,
    // except on a repeated name, which keeps it aside.
    EntryFigures own = figures;
    std::int64_t& counted = m_options.diskUsage ? own.disk : own.apparent;
    if (!repeated)
        counted = std::min(counted, FolderNode::kMaxSize);
    const NcduJsonWriter::Record record{
        name,       own,   std::nullopt, link ? std::optional<HardLink>(*link) : std::nullopt,
        notRegular, false, modified};
    m_writer->put(",\n");
    // Written as it was read when nothing would differ: no number to format anew.
    if (!text.empty() && counted == (m_options.diskUsage ? figures.disk : figures.apparent) &&
        NcduJsonWriter::writesAs(record, text, keys))
        m_writer->put(text);
    else
        m_writer->writeRecord(record);
    writeBackWhenDue();
}

void StreamingExport::folderClosed(std::int64_t total)
{
    m_writer->put(']');
    m_marks.pop_back();
    m_readErrorsAt.pop_back();
    if (m_marks.empty()) {
        m_total = total;
        m_complete = true;
    }
}

void StreamingExport::folderDropped()
{
    rewind(m_marks.back());
    m_marks.pop_back();
    m_readErrors = m_readErrorsAt.back();
    m_readErrorsAt.pop_back();
}
