// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The temporary file a write is filling, for the signal handler. Only a handler may read
// it, and only while `armed`; a write publishes its name before creating the file and
// withdraws it after the rename, so at every moment the file either does not exist yet, is
// published, or has become `path`.
std::atomic<bool> g_handlerInstalled{false};
std::atomic<bool> g_armed{false};
char g_temporary[8192];

void removeAndRaise(int signal)
{
    if (g_armed.load())
        ::unlink(g_temporary);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void publish(const std::string& temporary)
{
    if (!g_handlerInstalled.load() || temporary.size() >= sizeof g_temporary)
        return;
    g_armed.store(false);
    std::memcpy(g_temporary, temporary.c_str(), temporary.size() + 1);
    g_armed.store(true);
}

void withdraw()
{
    g_armed.store(false);
}

std::string failure(const std::string& name, int error)
{
    const char* text = strerrordesc_np(error);
    return name + ": " + (text ? text : "Unknown error");
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// What the links at a path lead to. Nothing on the way is opened.
struct Destination
{
    std::string path;         // the last name reached: the file to replace or create
    bool throughLink = false; // whether `path` was reached through a link
    bool exists = false;      // and then `status` is its (never a link's)
    struct stat status = {};
    int descriptor = -1; // this process's open file the links name (/dev/stdout)
    std::string problem; // why nothing may be written, or empty
};

// The name a message gives: the one the user gave, and where its links led.
std::string shownName(const std::string& path, const Destination& to)
{
    return to.throughLink ? path + " (a link to " + to.path + ")" : path;
}

// Whether `folder` is this process's folder of open files (/proc/self/fd, or a thread's),
// in which a name stands for a descriptor rather than for a file of its own.
bool isOwnDescriptorFolder(const std::string& folder)
{
    char* real = ::realpath(folder.c_str(), nullptr);
    if (!real)
        return false;
    const std::string canonical(real);
    std::free(real);
    // /proc/self rather than the process ID, which a /proc of another PID namespace
    // does not know.
    char* self = ::realpath("/proc/self", nullptr);
    const std::string own = self ? self : "/proc/self";
    std::free(self);
    return canonical == own + "/fd" ||
           (canonical.starts_with(own + "/task/") && canonical.ends_with("/fd"));
}

// The descriptor that `path` names, or -1 when it names none of this process's.
int descriptorNamed(const std::string& path)
{
    const std::string name = path.substr(path.rfind('/') + 1);
    int descriptor = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), descriptor);
    if (error != std::errc() || end != name.data() + name.size() || name.empty())
        return -1;
    return isOwnDescriptorFolder(folderOf(path)) ? descriptor : -1;
}

// The kernel follows a link in a sticky folder that everyone may write (/tmp) only when
// the link belongs to the follower or to the folder's owner, so that another user cannot
// point a name there at the follower's files. Links followed here by hand obey that too.
bool mayFollow(const std::string& link, const struct stat& linkStatus)
{
    struct stat folder = {};
    if (::stat(folderOf(link).c_str(), &folder) != 0)
        return true;
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == folder.st_uid;
}

// Where the link `link` points, as a path usable from here; false with errno on failure.
bool readLink(const std::string& link, std::string& target)
{
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return false;
        if (std::size_t(length) < buffer.size()) {
            buffer.resize(std::size_t(length));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    const std::string folder = folderOf(link);
    target = buffer.starts_with('/') ? buffer : (folder == "/" ? "" : folder) + "/" + buffer;
    return true;
}

// What a failure of lstat() at `to.path` means for the write.
void notFound(const std::string& path, Destination& to, int error)
{
    if (error != ENOENT)
        to.problem = failure(shownName(path, to), error);
    else if (isOwnDescriptorFolder(folderOf(to.path)))
        to.problem = failure(shownName(path, to), EBADF); // a descriptor that is not open
}

// Follows the links `path` leads through, to the file that the write replaces or creates.
Destination resolve(const std::string& path)
{
    constexpr int kMaxLinks = 40; // as many as the kernel follows in one path
    Destination to;
    to.path = path;
    for (int links = 0;; ++links) {
        if (::lstat(to.path.c_str(), &to.status) != 0) {
            notFound(path, to, errno);
            return to;
        }
        if (!S_ISLNK(to.status.st_mode)) {
            to.exists = true;
            return to;
        }
        if ((to.descriptor = descriptorNamed(to.path)) >= 0)
            return to;
        if (links == kMaxLinks) {
            to.problem = failure(shownName(path, to), ELOOP);
            return to;
        }
        if (!mayFollow(to.path, to.status)) {
            to.problem = shownName(path, to) +
                         " is another user's link in a shared folder, which is not followed";
            return to;
        }
        std::string target;
        if (!readLink(to.path, target)) {
            to.problem = failure(shownName(path, to), errno);
            return to;
        }
        to.path = std::move(target);
        to.throughLink = true;
    }
}

bool isNullDevice(const struct stat& status)
{
    return S_ISCHR(status.st_mode) && status.st_rdev == ::makedev(1, 3);
}

// A new, hidden file next to `path`, made with O_EXCL so no existing file is touched.
int createTemporary(const std::string& path, mode_t mode, std::string& temporary)
{
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + "." + name + ".tmp-" + std::to_string(::getpid()) + "-" +
                    std::to_string(counter.fetch_add(1));
        publish(temporary);
        const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0)
            return fd;
        withdraw(); // not ours: it must not be removed
        if (errno != EEXIST)
            return fd;
    }
    return -1;
}

// Makes the rename itself survive a crash; a folder that cannot be synced is not an error.
void syncFolder(const std::string& path)
{
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Gives the new file the owner and group of the file it replaces: only root may give a
// file away, but anyone may give it one of their own groups. False when not even the
// group could be given.
bool keepOwner(int fd, const struct stat& replaced)
{
    return ::fchown(fd, replaced.st_uid, replaced.st_gid) == 0 ||
           ::fchown(fd, uid_t(-1), replaced.st_gid) == 0;
}

// Gives the new file `fd` the owner, group and permissions of the file it replaces, as far
// as this process may. The set-ID bits are set only now, after the writing, which would
// clear them, and only with the owner or group they grant.
void keepOwnerAndMode(int fd, const struct stat& replaced)
{
    struct stat now = {};
    if (::fstat(fd, &now) != 0)
        return;
    if (now.st_uid != replaced.st_uid || now.st_gid != replaced.st_gid) {
        keepOwner(fd, replaced);
        if (::fstat(fd, &now) != 0)
            return;
    }
    mode_t mode = replaced.st_mode & 07777;
    if (now.st_uid != replaced.st_uid)
        mode &= ~mode_t(S_ISUID);
    if (now.st_gid != replaced.st_gid)
        mode &= ~mode_t(S_ISGID);
    ::fchmod(fd, mode); // where modes cannot be set, the new file stays private
}

// Writes and flushes; then, for a file of its own (`replaced` given, or null for a new
// one), settles its owner and mode and syncs it. Closes in any case, also when `write`
// throws (then it passes the exception on). Returns 0 or the errno of the first failure.
int fill(std::FILE* out, const std::function<bool(std::FILE*)>& write, bool ownFile,
         const struct stat* replaced)
{
    errno = 0;
    int error = 0;
    bool written = false;
    try {
        written = write(out);
    } catch (...) {
        std::fclose(out);
        throw;
    }
    if (!written || std::fflush(out) != 0)
        error = errno != 0 ? errno : EIO;
    if (error == 0 && replaced)
        keepOwnerAndMode(::fileno(out), *replaced);
    if (error == 0 && ownFile && ::fsync(::fileno(out)) != 0)
        error = errno;
    if (std::fclose(out) != 0 && error == 0)
        error = errno;
    return error;
}

// Writes into an open file that is not replaced: one of this process's descriptors, or
// the null device. There is nothing to sync, and nothing of it to keep if writing fails.
std::string writeInto(const std::string& name, int fd, const std::function<bool(std::FILE*)>& write)
{
    if (fd < 0)
        return failure(name, errno);
    const int access = ::fcntl(fd, F_GETFL) & O_ACCMODE;
    std::FILE* out = access == O_RDONLY ? nullptr : ::fdopen(fd, access == O_RDWR ? "w+" : "w");
    if (!out) {
        const int error = access == O_RDONLY ? EBADF : errno;
        ::close(fd);
        return failure(name, error);
    }
    const int error = fill(out, write, false, nullptr);
    return error == 0 ? std::string() : failure(name, error);
}

// Fills a temporary file beside `to.path` and renames it over that.
std::string replace(const std::string& name, const Destination& to,
                    const std::function<bool(std::FILE*)>& write)
{
    std::string temporary;
    // A file that replaces another stays private until it gets that file's mode.
    const int fd = createTemporary(to.path, to.exists ? 0600 : 0666, temporary);
    if (fd < 0)
        return failure(name, errno);
    std::FILE* out = ::fdopen(fd, "w+");
    if (!out) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        withdraw();
        return failure(name, error);
    }
    int error = 0;
    try {
        error = fill(out, write, true, to.exists ? &to.status : nullptr);
    } catch (...) { // out of memory, say: the old file stays and no temporary is left
        ::unlink(temporary.c_str());
        withdraw();
        throw;
    }
    if (error == 0 && ::rename(temporary.c_str(), to.path.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.c_str());
    withdraw();
    if (error != 0)
        return failure(name, error);
    syncFolder(to.path);
    return {};
}

} // namespace

std::string writeFileAtomically(const std::string& path,
                                const std::function<bool(std::FILE*)>& write)
{
    const Destination to = resolve(path);
    if (!to.problem.empty())
        return to.problem;
    const std::string name = shownName(path, to);
    if (to.descriptor >= 0)
        return writeInto(path, ::fcntl(to.descriptor, F_DUPFD_CLOEXEC, 3), write);
    if (to.exists && isNullDevice(to.status))
        return writeInto(name, ::open(to.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY), write);
    if (to.exists && !S_ISREG(to.status.st_mode))
        return name + " is " + notRegularKindOf(to.status.st_mode) + ", not a regular file";
    return replace(name, to, write);
}

void removeTemporaryFilesOnSignals()
{
    g_handlerInstalled.store(true);
    struct sigaction action
    {
    };
    action.sa_handler = removeAndRaise;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

const char* notRegularKindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a device";
}
