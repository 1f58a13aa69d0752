// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Why an entry was left out of the scan that wrote the file; such entries carry no sizes.
enum class ExcludedReason : std::uint8_t
{
    none,
    pattern,  // matched an exclusion pattern
    otherFs,  // on another file system
    kernelFs, // on a kernel file system
    firmlink, // a firmlink
    other     // a reason this reader does not know
};

// The keys of an entry's object in ncdu's export, as bits, in the order this program's
// writer puts them (NcduJsonWriter::writeRecord()).
namespace EntryKey {
constexpr std::uint16_t name = 1 << 0;
constexpr std::uint16_t asize = 1 << 1;
constexpr std::uint16_t dsize = 1 << 2;
constexpr std::uint16_t dev = 1 << 3;
constexpr std::uint16_t ino = 1 << 4;
constexpr std::uint16_t nlink = 1 << 5;
constexpr std::uint16_t hlnkc = 1 << 6;
constexpr std::uint16_t notreg = 1 << 7;
constexpr std::uint16_t readError = 1 << 8;
constexpr std::uint16_t mtime = 1 << 9;
} // namespace EntryKey

// The figures of one entry as a scan file records them. Absent numbers read 0. `name`
// is the raw bytes (not necessarily UTF-8) and is valid only during the event call.
struct ScanFileEntry
{
    std::string_view name;
    std::int64_t asize = 0; // apparent size, bytes
    std::int64_t dsize = 0; // disk usage, bytes
    std::uint64_t ino = 0;
    std::uint64_t dev = 0;
    std::uint64_t nlink = 0;
    std::uint64_t mtime = 0; // seconds since the epoch; 0 when not written
    bool hasDev = false;     // `dev` was written; otherwise the parent's device applies
    bool sized = false;      // `asize` or `dsize` was written
    bool hasDsize = false;   // `dsize` was written
    bool hasIno = false;     // `ino` was written
    bool hlnkc = false;      // one of several names of the same file
    bool readError = false;
    bool notreg = false;
    ExcludedReason excluded = ExcludedReason::none;
    // A file's object as the file has it, where the reader has it whole, its keys are
    // `keys` and come in the order this program writes them, and its name holds no escape;
    // otherwise empty. Valid only during the event call. A writer may then put it as it is
    // when it would write the same (NcduJsonWriter::writesAs()).
    std::string_view text;
    std::uint16_t keys = 0; // EntryKey bits

    // The modification time in seconds, none where `mtime` is 0 (what writers put when they
    // have none); times beyond INT64_MAX read as INT64_MAX.
    [[nodiscard]] std::optional<std::int64_t> modified() const
    {
        if (mtime == 0)
            return std::nullopt;
        return mtime > std::uint64_t(INT64_MAX) ? INT64_MAX : std::int64_t(mtime);
    }
};

// What dunmarrow-scan records of its scan in the header ("dunmarrow" key): the measures
// the scan applied and its total by them.
struct RecordedScan
{
    std::int64_t total = 0;
    bool followLinks = true;
    bool hardLinksOnce = false;
    bool diskUsage = false;
    bool oneFileSystem = false;
    std::vector<std::string> exclude;      // the first kMaxPatterns patterns
    std::vector<std::string> excludePaths; // the same for the folders left out by path
    static constexpr std::size_t kMaxPatterns = 4096;
};

// What the file's header says, handed over before the first entry.
struct ScanFileHeader
{
    std::uint64_t majorVersion = 0;
    std::uint64_t minorVersion = 0;
    std::int64_t timestamp = 0;           // seconds since the epoch; 0 when not written
    std::string_view progname;            // valid only during the call
    bool stopped = false;                 // the scan was stopped before it had seen everything
    std::optional<RecordedScan> recorded; // files written by dunmarrow-scan only
    // Binary scan files only: the format and version in words ("dunmarrow binary 1"; empty
    // for ncdu JSON) and the machine that was scanned (empty: not recorded). Valid only
    // during the call.
    std::string_view format;
    std::string_view hostName;
};

// Receives a scan file's content in document order: a folder's beginFolder, then its
// files (entry) and subfolders (beginFolder ... endFolder), then its endFolder. The first
// beginFolder is the scanned root, whose name is its full path. Called on the reading
// thread, synchronously. A call returns false to stop the reading; the reader then fails
// at the current place with stopReason() as its problem.
class ScanFileEvents
{
public:
    virtual ~ScanFileEvents() = default;
    [[nodiscard]] virtual bool header(const ScanFileHeader& header) = 0;
    [[nodiscard]] virtual bool beginFolder(const ScanFileEntry& folder) = 0;
    [[nodiscard]] virtual bool entry(const ScanFileEntry& file) = 0;
    [[nodiscard]] virtual bool endFolder() = 0;
    [[nodiscard]] virtual std::string stopReason() const { return "reading was stopped"; }
};
