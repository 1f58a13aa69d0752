// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderReference.h"

#include "SystemError.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Record layout, little-endian:
//   "DMFR", u16 format version (1),
//   u16 flags (1 = file handle present, 2 = birth time present),
//   u32 device major, u32 device minor, u64 inode, i64 birth seconds, u32 birth nanoseconds,
//   i32 handle type, u32 handle length, handle bytes, u32 path length, path bytes,
//   u64 FNV-1a hash of everything before it.
// The version comes right after the magic so that any later layout can still be recognised
// as "newer" rather than "damaged".

namespace {

// Turns a folder path into a checksummed byte record and later checks what stands at that path.
// Creation looks the folder up and encodes its identity beside the path. Resolution decodes the
// record first, looks the stored path up again and compares both identities, so a mismatch yields
// a stale result rather than a failure. Both directions share one lookup routine, and the writing
// and reading sides must keep the same field order. No state outlives a call.
constexpr char kMagic[4] = {'D', 'M', 'F', 'R'};
constexpr std::uint16_t kFormatVersion = 1;
constexpr std::uint16_t kHasHandle = 1;
constexpr std::uint16_t kHasBirthTime = 2;
constexpr std::uint32_t kMaxHandleBytes = MAX_HANDLE_SZ;

// Serves for both the stored identity and the fresh one. `flags` tells which optional parts count;
// the others keep their zero or empty defaults and are still written, so fixed fields keep their
// offsets.
struct FolderIdentity
{
    std::uint16_t flags = 0;
    std::uint32_t devMajor = 0;
    std::uint32_t devMinor = 0;
    std::uint64_t inode = 0;
    std::int64_t birthSeconds = 0;
    std::uint32_t birthNanoseconds = 0;
    std::int32_t handleType = 0;
    std::string handle;
};

std::uint64_t fnv1a(const char* data, std::size_t size)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < size; ++i) {
        // The cast keeps a byte of 0x80 or more from being sign-extended into the upper bits of
        // the hash where char is signed.
        hash ^= std::uint8_t(data[i]);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string quoted(std::string_view path)
{
    return "\"" + std::string(path) + "\"";
}

class RecordWriter
{
public:
    // Shifting makes the byte order independent of the host: the 16-bit value 0x0102 is written as
    // 02 01. A negative value is sign-extended first, but only its low sizeof(T) bytes are
    // written.
    template <typename T> void put(T value)
    {
        for (std::size_t i = 0; i < sizeof(T); ++i)
            m_bytes.append(char(std::uint64_t(value) >> (8 * i)));
    }
    void putBytes(std::string_view bytes)
    {
        put(std::uint32_t(bytes.size()));
        m_bytes.append(bytes.data(), qsizetype(bytes.size()));
    }
    void putRaw(const char* data, std::size_t size) { m_bytes.append(data, qsizetype(size)); }
    // Appends the hash of what has been written so far, so it must come last and only once.
    QByteArray finish()
    {
        put(fnv1a(m_bytes.constData(), std::size_t(m_bytes.size())));
        return m_bytes;
    }

private:
    QByteArray m_bytes;
};

// Reads fields with bounds checks; once a read runs past the end, every later read fails
// too and truncated() tells so.
class RecordReader
{
public:
    explicit RecordReader(QByteArrayView bytes) : m_bytes(bytes) {}

    template <typename T> [[nodiscard]] bool get(T& value)
    {
        // Checked before anything is assigned, so a failed read leaves both `value` and the
        // position as they were.
        if (!has(sizeof(T)))
            return false;
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bits |= std::uint64_t(std::uint8_t(m_bytes[m_pos + qsizetype(i)])) << (8 * i);
        value = T(bits);
        m_pos += qsizetype(sizeof(T));
        return true;
    }
    [[nodiscard]] bool getBytes(std::string& out, std::uint32_t limit)
    {
        std::uint32_t size = 0;
        // A length over `limit` fails without setting m_truncated, which lets decode() report
        // damage rather than missing bytes.
        if (!get(size) || size > limit || !has(size))
            return false;
        out.assign(m_bytes.data() + m_pos, size);
        m_pos += qsizetype(size);
        return true;
    }
    [[nodiscard]] bool truncated() const { return m_truncated; }
    [[nodiscard]] qsizetype position() const { return m_pos; }
    // Unchecked: the caller must already know that `count` bytes are there.
    void skip(qsizetype count) { m_pos += count; }

private:
    bool has(std::size_t count)
    {
        // The position is compared first because a negative difference would become a huge
        // std::size_t and pass the test.
        if (m_pos <= m_bytes.size() && std::size_t(m_bytes.size() - m_pos) >= count)
            return true;
        m_truncated = true;
        return false;
    }

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    bool m_truncated = false;
};

// Fills `id` for the folder at `path` (links followed); returns 0 or an errno value.
int readIdentity(const std::string& path, FolderIdentity& id, bool& isFolder)
{
    struct statx info
    {
    };
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_TYPE | STATX_INO | STATX_BTIME, &info) != 0)
        return errno;
    isFolder = S_ISDIR(info.stx_mode);
    id.devMajor = info.stx_dev_major;
    id.devMinor = info.stx_dev_minor;
    id.inode = info.stx_ino;
    // The mask says what the file system really supplied; asking for the birth time does not
    // guarantee it.
    if (info.stx_mask & STATX_BTIME) {
        id.flags |= kHasBirthTime;
        id.birthSeconds = info.stx_btime.tv_sec;
        id.birthNanoseconds = info.stx_btime.tv_nsec;
    }
    // file_handle ends in an array without a size of its own, so the storage adds room for the
    // largest handle.
    alignas(file_handle) char storage[sizeof(file_handle) + kMaxHandleBytes];
    auto* handle = reinterpret_cast<file_handle*>(storage);
    // Capacity on the way in; the call replaces it with the handle's actual length, which is used
    // below.
    handle->handle_bytes = kMaxHandleBytes;
    int mountId = 0;
    // Failure here is no error: the flag stays clear and sameFolder() falls back to weaker
    // evidence.
    if (::name_to_handle_at(AT_FDCWD, path.c_str(), handle, &mountId, AT_SYMLINK_FOLLOW) == 0) {
        id.flags |= kHasHandle;
        id.handleType = handle->handle_type;
        id.handle.assign(reinterpret_cast<const char*>(handle->f_handle), handle->handle_bytes);
    }
    return 0;
}

// Uses the strongest evidence both sides have and lets it decide alone. If only one side has a
// handle, birth times are tried next. Device numbers count only in the last fallback, so a changed
// number does not make a folder stale while handles or birth times can be compared.
bool sameFolder(const FolderIdentity& stored, const FolderIdentity& now)
{
    if ((stored.flags & kHasHandle) && (now.flags & kHasHandle))
        return stored.handleType == now.handleType && stored.handle == now.handle;
    if ((stored.flags & kHasBirthTime) && (now.flags & kHasBirthTime))
        return stored.inode == now.inode && stored.birthSeconds == now.birthSeconds &&
               stored.birthNanoseconds == now.birthNanoseconds;
    return stored.inode == now.inode && stored.devMajor == now.devMajor &&
           stored.devMinor == now.devMinor;
}

// The order here must match decodeFields(). Without a handle, the path "/home" gives 61 bytes: 48
// of fixed fields and lengths, 5 of path and 8 of hash.
QByteArray encode(const FolderIdentity& id, std::string_view path)
{
    RecordWriter writer;
    writer.putRaw(kMagic, sizeof kMagic);
    writer.put(kFormatVersion);
    writer.put(id.flags);
    writer.put(id.devMajor);
    writer.put(id.devMinor);
    writer.put(id.inode);
    writer.put(id.birthSeconds);
    writer.put(id.birthNanoseconds);
    writer.put(id.handleType);
    writer.putBytes(id.handle);
    writer.putBytes(path);
    return writer.finish();
}

// Starts after the version, which decode() has read, and stops at the first failed field. The path
// has no limit of its own beyond the bytes that remain.
bool decodeFields(RecordReader& reader, FolderIdentity& id, std::string& path)
{
    return reader.get(id.flags) && reader.get(id.devMajor) && reader.get(id.devMinor) &&
           reader.get(id.inode) && reader.get(id.birthSeconds) && reader.get(id.birthNanoseconds) &&
           reader.get(id.handleType) && reader.getBytes(id.handle, kMaxHandleBytes) &&
           reader.getBytes(path, std::numeric_limits<std::uint32_t>::max());
}

// Rejects contents that encode() would not produce even when the hash matches: unknown flags,
// handle bytes without their flag, or a path that createFolderReference() refuses.
bool plausible(const FolderIdentity& id, const std::string& path)
{
    constexpr std::uint16_t known = kHasHandle | kHasBirthTime;
    return (id.flags & ~known) == 0 && ((id.flags & kHasHandle) || id.handle.empty()) &&
           !path.empty() && path.front() == '/' && path.find('\0') == std::string::npos;
}

// Checks magic, version, length and hash, and fills `id` and `path`; returns the reason
// the bytes cannot be used, or nothing.
std::optional<std::string> decode(QByteArrayView bytes, FolderIdentity& id, std::string& path)
{
    const std::string_view magic(kMagic, sizeof kMagic);
    const std::string_view head(bytes.data(), std::size_t(std::min<qsizetype>(bytes.size(), 4)));
    // A short prefix such as "DM" passes here and is reported as incomplete below. Empty input is
    // tested separately because every string starts with an empty one.
    if (!magic.starts_with(head) || bytes.isEmpty())
        return "The stored data is not a folder reference.";
    if (bytes.size() < qsizetype(sizeof kMagic))
        return "The folder reference is incomplete.";
    RecordReader reader(bytes);
    reader.skip(4);
    std::uint16_t version = 0;
    if (!reader.get(version))
        return "The folder reference is incomplete.";
    // Tested before the fields and the hash, since a newer format may arrange both differently.
    if (version > kFormatVersion)
        return "The folder reference was made by a newer version of Dunmarrow (format " +
               std::to_string(version) + "; this version reads format " +
               std::to_string(kFormatVersion) + ").";
    // Version 0 skips the fields without marking truncation, so it ends up as damaged.
    const bool parsed = version == kFormatVersion && decodeFields(reader, id, path);
    // Taken before the hash is read, so the hash does not cover itself.
    const qsizetype bodyEnd = reader.position();
    std::uint64_t hash = 0;
    if ((parsed && !reader.get(hash)) || reader.truncated())
        return "The folder reference is incomplete.";
    // The position test also rejects extra bytes after the hash.
    if (!parsed || reader.position() != bytes.size() || hash != fnv1a(bytes.data(), bodyEnd) ||
        !plausible(id, path))
        return "The folder reference is damaged.";
    return std::nullopt;
}

// Why `path` (which cannot be looked up, with `error`) is gone.
std::string missingFolderText(const std::string& path, int error, const FolderIdentity& stored)
{
    // Only these two errors mean that part of the path is absent; others, such as denied
    // permission, do not show that the folder is gone.
    if (error != ENOENT && error != ENOTDIR)
        return "Cannot reach the folder " + quoted(path) + ": " + systemErrorText(error) + ".";
    std::string ancestor = path;
    struct stat info
    {
    };
    do {
        // Cuts the last component but keeps the leading slash: "/media/usb" becomes "/media", then
        // "/". The loop stops at the nearest ancestor that can be looked up, or at the root.
        ancestor.erase(std::max<std::size_t>(ancestor.rfind('/'), 1));
    } while (::stat(ancestor.c_str(), &info) != 0 && ancestor != "/");
    // If "/media/usb/photos" was recorded on device 8:17 and the surviving "/media/usb" is on 8:2,
    // the volume is reported as not mounted.
    if (major(info.st_dev) != stored.devMajor || minor(info.st_dev) != stored.devMinor)
        return "The volume that held the folder " + quoted(path) + " is not mounted.";
    return "The folder " + quoted(path) + " no longer exists.";
}

} // namespace

FolderReferenceCreation createFolderReference(std::string_view path)
{
    // A NUL is refused because the system calls would stop reading the path there and look up a
    // shorter one.
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string_view::npos)
        return {{}, quoted(path) + " is not an absolute folder path."};
    FolderIdentity id;
    bool isFolder = false;
    if (const int error = readIdentity(std::string(path), id, isFolder))
        return {{}, "Cannot read the folder " + quoted(path) + ": " + systemErrorText(error) + "."};
    if (!isFolder)
        return {{}, quoted(path) + " is not a folder."};
    return {encode(id, path), {}};
}

FolderReferenceResolution resolveFolderReference(QByteArrayView bytes)
{
    FolderIdentity stored;
    std::string path;
    if (auto reason = decode(bytes, stored, path))
        return {{}, false, *reason};
    FolderIdentity now;
    bool isFolder = false;
    if (const int error = readIdentity(path, now, isFolder))
        return {{}, false, missingFolderText(path, error, stored)};
    if (!isFolder)
        return {{}, false, quoted(path) + " is no longer a folder."};
    // A stale result still carries the path and an empty error, so callers must check `error`
    // first and `stale` second.
    return {path, !sameFolder(stored, now), {}};
}

bool startAccessingFolder(std::string_view path)
{
    // access() tests the real user and group ids, and gives false for a missing path as well as
    // for denied permission.
    return ::access(std::string(path).c_str(), R_OK | X_OK) == 0;
}
