// SPDX-License-Identifier: GPL-3.0-or-later
// Compares two ways of examining every entry of a tree on one thread: fstatat per entry
// against IORING_OP_STATX submitted in batches per folder (one io_uring_enter per batch).
// The kernel runs io_uring statx calls on its io-wq worker threads, which belong to this
// process, so their CPU time shows in its user + system time. Prints the entry count and
// the summed apparent size so the modes can be checked equal.
//   bench_uringstat [-m fstatat|uring] [-e RING_ENTRIES] [-w MAX_WORKERS] [-d] FOLDER
// -e: submission ring size = largest batch (default 256); -w: io-wq worker cap (bounded
// and unbounded, default: the kernel's); -d: single issuer + deferred task work.
// Recursive, one descriptor per level; for benchmark trees only. Raw syscalls, no liburing.
#include "FolderNames.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/io_uring.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr unsigned kStatxMask =
    STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_BLOCKS | STATX_INO | STATX_NLINK;

std::uint64_t g_entries = 0;
std::int64_t g_bytes = 0;
std::uint64_t g_failures = 0;

// The mapped rings of one io_uring instance; the process keeps it until exit.
struct Ring
{
    int fd = -1;
    unsigned entries = 0;
    unsigned* sqTail = nullptr;
    unsigned* sqMask = nullptr;
    unsigned* sqArray = nullptr;
    io_uring_sqe* sqes = nullptr;
    unsigned* cqHead = nullptr;
    unsigned* cqTail = nullptr;
    unsigned* cqMask = nullptr;
    io_uring_cqe* cqes = nullptr;
};

void* mapRing(int fd, std::size_t size, off_t offset)
{
    void* area =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, offset);
    if (area == MAP_FAILED) {
        std::perror("mmap");
        std::exit(1);
    }
    return area;
}

Ring setupRing(unsigned entries, unsigned maxWorkers, bool deferred)
{
    io_uring_params params{};
    if (deferred)
        params.flags = IORING_SETUP_SINGLE_ISSUER | IORING_SETUP_DEFER_TASKRUN;
    Ring ring;
    ring.fd = static_cast<int>(::syscall(__NR_io_uring_setup, entries, &params));
    if (ring.fd < 0) {
        std::perror("io_uring_setup");
        std::exit(1);
    }
    ring.entries = params.sq_entries;
    const std::size_t sqSize = params.sq_off.array + params.sq_entries * sizeof(unsigned);
    const std::size_t cqSize = params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe);
    auto* sq = static_cast<char*>(mapRing(ring.fd, std::max(sqSize, cqSize), IORING_OFF_SQ_RING));
    auto* cq = (params.features & IORING_FEAT_SINGLE_MMAP)
                   ? sq
                   : static_cast<char*>(mapRing(ring.fd, cqSize, IORING_OFF_CQ_RING));
    ring.sqTail = reinterpret_cast<unsigned*>(sq + params.sq_off.tail);
    ring.sqMask = reinterpret_cast<unsigned*>(sq + params.sq_off.ring_mask);
    ring.sqArray = reinterpret_cast<unsigned*>(sq + params.sq_off.array);
    ring.cqHead = reinterpret_cast<unsigned*>(cq + params.cq_off.head);
    ring.cqTail = reinterpret_cast<unsigned*>(cq + params.cq_off.tail);
    ring.cqMask = reinterpret_cast<unsigned*>(cq + params.cq_off.ring_mask);
    ring.cqes = reinterpret_cast<io_uring_cqe*>(cq + params.cq_off.cqes);
    ring.sqes = static_cast<io_uring_sqe*>(
        mapRing(ring.fd, params.sq_entries * sizeof(io_uring_sqe), IORING_OFF_SQES));
    if (maxWorkers > 0) {
        unsigned caps[2] = {maxWorkers, maxWorkers};
        if (::syscall(__NR_io_uring_register, ring.fd, IORING_REGISTER_IOWQ_MAX_WORKERS, caps, 2) <
            0)
            std::perror("IORING_REGISTER_IOWQ_MAX_WORKERS");
    }
    return ring;
}

// Examines names[first, first + count) relative to `folder`, one io_uring_enter for all.
void statBatch(Ring& ring, int folder, const std::vector<const char*>& names, std::size_t first,
               unsigned count, std::vector<struct statx>& results, std::vector<int>& codes)
{
    unsigned tail = *ring.sqTail;
    for (unsigned i = 0; i < count; ++i, ++tail) {
        const unsigned slot = tail & *ring.sqMask;
        io_uring_sqe& sqe = ring.sqes[slot];
        std::memset(&sqe, 0, sizeof sqe);
        sqe.opcode = IORING_OP_STATX;
        sqe.fd = folder;
        sqe.addr = reinterpret_cast<std::uint64_t>(names[first + i]);
        sqe.len = kStatxMask;
        sqe.off = reinterpret_cast<std::uint64_t>(&results[first + i]);
        sqe.statx_flags = AT_SYMLINK_NOFOLLOW;
        sqe.user_data = first + i;
        ring.sqArray[slot] = slot;
    }
    __atomic_store_n(ring.sqTail, tail, __ATOMIC_RELEASE);
    unsigned done = 0;
    while (done < count) {
        const long entered = ::syscall(__NR_io_uring_enter, ring.fd, done == 0 ? count : 0,
                                       count - done, IORING_ENTER_GETEVENTS, nullptr, 0);
        if (entered < 0) {
            std::perror("io_uring_enter");
            std::exit(1);
        }
        unsigned head = *ring.cqHead;
        const unsigned cqTail = __atomic_load_n(ring.cqTail, __ATOMIC_ACQUIRE);
        for (; head != cqTail; ++head, ++done) {
            const io_uring_cqe& cqe = ring.cqes[head & *ring.cqMask];
            codes[cqe.user_data] = cqe.res;
        }
        __atomic_store_n(ring.cqHead, head, __ATOMIC_RELEASE);
    }
}

// Reads every name of `folder` into `pool` (NUL-separated) and points `names` at them.
void listFolder(int folder, std::string& pool, std::vector<const char*>& names)
{
    forEachName(folder, [&pool](const char* name, unsigned char) {
        pool.append(name, std::strlen(name) + 1);
    });
    for (std::size_t at = 0; at < pool.size(); at += std::strlen(pool.data() + at) + 1)
        names.push_back(pool.data() + at);
}

Ring* g_ring = nullptr; // null: fstatat

// Examines every entry of `folder`; returns the names of its subfolders.
std::vector<std::string> examineFolder(int folder)
{
    std::string pool;
    std::vector<const char*> names;
    listFolder(folder, pool, names);
    std::vector<struct statx> results(names.size());
    std::vector<int> codes(names.size(), 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (g_ring) {
            const auto count =
                static_cast<unsigned>(std::min<std::size_t>(g_ring->entries, names.size() - i));
            statBatch(*g_ring, folder, names, i, count, results, codes);
            i += count - 1;
            continue;
        }
        struct stat status;
        codes[i] = ::fstatat(folder, names[i], &status, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : -errno;
        results[i].stx_mode = static_cast<std::uint16_t>(status.st_mode);
        results[i].stx_size = static_cast<std::uint64_t>(status.st_size);
    }
    std::vector<std::string> subfolders;
    for (std::size_t i = 0; i < names.size(); ++i) {
        ++g_entries;
        if (codes[i] < 0) {
            ++g_failures;
            continue;
        }
        g_bytes += static_cast<std::int64_t>(results[i].stx_size);
        if (S_ISDIR(results[i].stx_mode))
            subfolders.emplace_back(names[i]);
    }
    return subfolders;
}

void walk(int folder)
{
    for (const std::string& name : examineFolder(folder)) {
        const int child = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (child >= 0) {
            walk(child);
            ::close(child);
        }
    }
}

int usage()
{
    std::fprintf(stderr, "usage: bench_uringstat [-m fstatat|uring] [-e RING_ENTRIES] "
                         "[-w MAX_WORKERS] [-d] FOLDER\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    bool uring = false;
    bool deferred = false;
    unsigned entries = 256;
    unsigned maxWorkers = 0;
    for (int option; (option = ::getopt(argc, argv, "m:e:w:d")) != -1;) {
        if (option == 'm' &&
            (std::strcmp(optarg, "uring") == 0 || std::strcmp(optarg, "fstatat") == 0))
            uring = std::strcmp(optarg, "uring") == 0;
        else if (option == 'e')
            entries = static_cast<unsigned>(std::strtoul(optarg, nullptr, 10));
        else if (option == 'w')
            maxWorkers = static_cast<unsigned>(std::strtoul(optarg, nullptr, 10));
        else if (option == 'd')
            deferred = true;
        else
            return usage();
    }
    if (optind != argc - 1)
        return usage();
    Ring ring;
    if (uring) {
        ring = setupRing(entries, maxWorkers, deferred);
        g_ring = &ring;
    }
    const int fd = ::open(argv[optind], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        std::perror(argv[optind]);
        return 1;
    }
    walk(fd);
    std::printf("%" PRIu64 " entries, %" PRId64 " bytes, %" PRIu64 " failures\n", g_entries,
                g_bytes, g_failures);
    return 0;
}
