// SPDX-License-Identifier: GPL-3.0-or-later
#include "StableFileMapping.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One leased file, as the signal handler sees it. `fd`, `changed`, `base` and `size` are
// written before the state that lets the handler use them is stored (release) and read after
// it was loaded (acquire); a slot is freed only when no handler holds it (busy).
enum SlotState : int
{
    kFree,    // unused
    kClaimed, // being filled in; the handler leaves it alone
    kPending, // leased, nothing mapped yet: a break gives the lease up and marks it changed
    kLive,    // mapped over the leased file: a break copies the bytes first
    kBusy,    // a handler or the owner works on it; everyone else waits or passes
    kDone     // the lease was given up
};

struct Slot
{
    std::atomic<int> state{kFree};
    int fd = -1;
    std::atomic<bool>* changed = nullptr;
    char* base = nullptr;
    std::uint64_t size = 0;
};

constexpr int kSlots = 1024;
Slot g_slots[kSlots];
std::atomic<int> g_slotsUsed{0}; // slots from here on were never claimed

// Puts anonymous memory holding the file's bytes over the mapping, at the same addresses.
// The file cannot change meanwhile: its writer waits for the lease. Only system calls and
// memcpy, which a signal handler may make. False when no memory could be had.
bool keepBytes(const Slot& slot)
{
    void* copy =
        ::mmap(nullptr, slot.size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (copy == MAP_FAILED)
        return false;
    auto* into = static_cast<char*>(copy);
    std::uint64_t done = 0;
    while (done < slot.size) {
        const ssize_t got = ::pread(slot.fd, into + done, slot.size - done, off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += std::uint64_t(got);
    }
    if (done < slot.size) // reading failed: the mapping still shows the same bytes
        std::memcpy(into + done, slot.base + done, slot.size - done);
    ::mprotect(copy, slot.size, PROT_READ);
    if (::mremap(copy, slot.size, slot.size, MREMAP_MAYMOVE | MREMAP_FIXED, slot.base) ==
        MAP_FAILED) {
        ::munmap(copy, slot.size);
        return false;
    }
    return true;
}

// Gives up the slot's lease if the kernel asks for it. Any thread, also inside the handler.
void serve(Slot& slot)
{
    for (;;) {
        int state = slot.state.load(std::memory_order_acquire);
        if ((state != kPending && state != kLive) ||
            !slot.state.compare_exchange_strong(state, kBusy, std::memory_order_acq_rel))
            return;
        const int fd = slot.fd;
        // A lease being broken reads as the type it will have after the break.
        if (::fcntl(fd, F_GETLEASE) == F_RDLCK) {
            slot.state.store(state, std::memory_order_release);
            // A handler that found the slot busy meanwhile passed a break by: look again
            // (should the slot be gone by now, the look fails and so does the next claim).
            if (::fcntl(fd, F_GETLEASE) == F_RDLCK)
                return;
            continue;
        }
        // Without a copy the lease is kept: the writer then waits the kernel's break time,
        // and the bytes stay as they were until then.
        const bool kept = state == kPending || keepBytes(slot);
        slot.changed->store(true, std::memory_order_relaxed);
        if (kept)
            ::fcntl(fd, F_SETLEASE, F_UNLCK);
        slot.state.store(kDone, std::memory_order_release);
        return;
    }
}

void onLeaseSignal(int, siginfo_t*, void*)
{
    const int saved = errno;
    const int used = g_slotsUsed.load(std::memory_order_acquire);
    for (int index = 0; index < used; ++index)
        serve(g_slots[index]);
    errno = saved;
}

bool installHandler()
{
    static std::once_flag once;
    static bool installed = false;
    std::call_once(once, [] {
        struct sigaction action
        {
        };
        action.sa_sigaction = onLeaseSignal;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        installed = ::sigaction(StableFileMapping::leaseSignal(), &action, nullptr) == 0;
    });
    return installed;
}

int claimSlot()
{
    for (int index = 0; index < kSlots; ++index) {
        int expected = kFree;
        if (!g_slots[index].state.compare_exchange_strong(expected, kClaimed))
            continue;
        int used = g_slotsUsed.load();
        while (used < index + 1 && !g_slotsUsed.compare_exchange_weak(used, index + 1)) {
        }
        return index;
    }
    return -1;
}

// Moves the slot from `from` to `to`, waiting while a handler on another thread holds it;
// false when it is in another state.
bool moveSlot(Slot& slot, int from, int to)
{
    for (;;) {
        int expected = from;
        if (slot.state.compare_exchange_strong(expected, to, std::memory_order_acq_rel))
            return true;
        if (expected != kBusy)
            return false;
        ::sched_yield();
    }
}

// Frees the slot in whatever state it is, once no handler holds it.
void freeSlot(Slot& slot)
{
    for (const int state : {kLive, kDone, kPending, kClaimed})
        if (moveSlot(slot, state, kClaimed))
            break;
    slot.fd = -1;
    slot.base = nullptr;
    slot.state.store(kFree, std::memory_order_release);
}

} // namespace

int StableFileMapping::leaseSignal()
{
    return SIGRTMIN + 4;
}

std::shared_ptr<const StableFileMapping> StableFileMapping::map(int fd)
{
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0)
        return nullptr;
    if (status.st_size <= 0) {
        errno = EINVAL;
        return nullptr;
    }
    std::shared_ptr<StableFileMapping> image(new StableFileMapping);
    image->m_size = std::uint64_t(status.st_size);
    switch (image->lease(fd)) {
    case Lease::taken:
        return image;
    case Lease::changed:
        errno = ESTALE;
        return nullptr;
    case Lease::refused:
        break;
    }
    return image->copy(fd) ? image : nullptr;
}

StableFileMapping::Lease StableFileMapping::lease(int fd)
{
    const int index = installHandler() ? claimSlot() : -1;
    if (index < 0)
        return Lease::refused;
    Slot& slot = g_slots[index];
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    slot.fd = own;
    slot.changed = &m_changed;
    slot.size = m_size;
    if (own < 0 || ::fcntl(own, F_SETSIG, leaseSignal()) != 0 ||
        ::fcntl(own, F_SETOWN, ::getpid()) != 0 || ::fcntl(own, F_SETLEASE, F_RDLCK) != 0) {
        freeSlot(slot);
        if (own >= 0)
            ::close(own);
        return Lease::refused;
    }
    // From here on a break is served; one that came before the handler could see the slot
    // is served now. Then the size is read again: the file may have changed before the
    // lease.
    slot.state.store(kPending, std::memory_order_release);
    serve(slot);
    struct stat status
    {
    };
    void* base = MAP_FAILED;
    if (::fstat(own, &status) == 0 && std::uint64_t(status.st_size) == m_size)
        base = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, own, 0);
    slot.base = static_cast<char*>(base);
    // A break while pending marks the slot done without a copy: nothing was mapped yet.
    if (base == MAP_FAILED || !moveSlot(slot, kPending, kLive)) {
        const bool changed =
            m_changed.load() || base != MAP_FAILED || std::uint64_t(status.st_size) != m_size;
        freeSlot(slot);
        if (base != MAP_FAILED)
            ::munmap(base, m_size);
        ::close(own);
        return changed ? Lease::changed : Lease::refused;
    }
    m_data = static_cast<const char*>(base);
    m_fd = own;
    m_slot = index;
    return Lease::taken;
}

bool StableFileMapping::copy(int fd)
{
    void* copy =
        ::mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (copy == MAP_FAILED)
        return false;
    auto* into = static_cast<char*>(copy);
    std::uint64_t done = 0;
    while (done < m_size) {
        const ssize_t got = ::pread(fd, into + done, m_size - done, off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            const int error = got == 0 ? ESTALE : errno;
            ::munmap(copy, m_size);
            errno = error;
            return false;
        }
        done += std::uint64_t(got);
    }
    ::mprotect(copy, m_size, PROT_READ);
    m_data = into;
    return true;
}

void StableFileMapping::dropPages() const
{
    if (m_slot < 0)
        return; // anonymous memory: dropping it would lose the bytes
    Slot& slot = g_slots[m_slot];
    // While this thread holds the slot, the handler must not run here and wait for it.
    sigset_t lease;
    sigset_t before;
    sigemptyset(&lease);
    sigaddset(&lease, leaseSignal());
    ::pthread_sigmask(SIG_BLOCK, &lease, &before);
    if (moveSlot(slot, kLive, kBusy)) {
        ::madvise(const_cast<char*>(m_data), m_size, MADV_DONTNEED);
        ::madvise(const_cast<char*>(m_data), m_size, MADV_RANDOM);
        slot.state.store(kLive, std::memory_order_release);
        serve(slot); // a break the handler passed by while the slot was busy
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

StableFileMapping::~StableFileMapping()
{
    if (m_slot >= 0)
        freeSlot(g_slots[m_slot]);
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_data)
        ::munmap(const_cast<char*>(m_data), m_size);
}
