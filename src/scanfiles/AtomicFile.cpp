// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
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

std::string failure(const std::string& path, int error)
{
    const char* text = strerrordesc_np(error);
    return path + ": " + (text ? text : "Unknown error");
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new, hidden file next to `path`, made with O_EXCL so no existing file is touched.
int createTemporary(const std::string& path, std::string& temporary)
{
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + "." + name + ".tmp-" + std::to_string(::getpid()) + "-" +
                    std::to_string(counter.fetch_add(1));
        publish(temporary);
        const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

// Writes, flushes, syncs when `sync` and closes; returns 0 or the errno of the first
// failure.
int fill(std::FILE* out, const std::function<bool(std::FILE*)>& write, bool sync)
{
    errno = 0;
    int error = 0;
    if (!write(out) || std::fflush(out) != 0 || (sync && ::fsync(::fileno(out)) != 0))
        error = errno != 0 ? errno : EIO;
    if (std::fclose(out) != 0 && error == 0)
        error = errno;
    return error;
}

// Whether `path` is, or leads through links to, something other than a file or folder.
bool isSpecialFile(const std::string& path)
{
    struct stat status
    {
    };
    return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
           !S_ISDIR(status.st_mode);
}

// Writes into the device, pipe or socket at `path` as it is: there is nothing to sync,
// and nothing of it to keep if writing fails.
std::string writeInto(const std::string& path, const std::function<bool(std::FILE*)>& write)
{
    std::FILE* out = std::fopen(path.c_str(), "we");
    if (!out)
        return failure(path, errno);
    const int error = fill(out, write, false);
    return error == 0 ? std::string() : failure(path, error);
}

} // namespace

std::string writeFileAtomically(const std::string& path,
                                const std::function<bool(std::FILE*)>& write)
{
    if (isSpecialFile(path))
        return writeInto(path, write);
    std::string temporary;
    const int fd = createTemporary(path, temporary);
    if (fd < 0)
        return failure(path, errno);
    std::FILE* out = ::fdopen(fd, "w+");
    if (!out) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        withdraw();
        return failure(path, error);
    }
    int error = fill(out, write, true);
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.c_str());
    withdraw();
    if (error != 0)
        return failure(path, error);
    syncFolder(path);
    return {};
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
