// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

// A read-only image of a whole file that keeps the bytes the file had when it was mapped,
// whatever other programs do to the file afterwards, so that structure checked once stays
// true and no read of it ever faults (a mapping of a file cut short gives SIGBUS; one of a
// file rewritten in place, as `cp other open` does, changes under its reader).
//
// How (chosen over a copy at every open, which costs the time and memory of reading the
// whole file, and over guarding reads, which every reader of the tree would have to do):
// the file is mapped and a read lease is taken on it (F_SETLEASE). Whoever then opens the
// file for writing or truncates it waits until the lease is given up (one that opens
// without waiting, as truncate(1) does, fails once with EAGAIN); a signal handler (on
// leaseSignal()) first copies the file's bytes into anonymous memory put over the mapping
// at the same addresses (mremap), then gives up the lease and marks the image changed.
// Readers keep reading the same bytes, now held in the process's memory for as long as the
// image lives; they may ask changed() and stop. Where no lease can be had (a file of
// another user without CAP_LEASE, a file system without leases, a file open for writing
// somewhere, the handler's table full), the file is read into anonymous memory at once
// instead: slower to open, equally stable.
//
// Threading: map() on any thread; the image may be read from any thread; changed() is an
// atomic read. The handler runs on whichever thread the kernel picks and only takes and
// gives back entries of a fixed table with atomics. Left unguarded: a process stopped
// longer than the kernel's lease-break-time (45 s by default), and one out of memory for
// the copy (it keeps the lease until that time), lose the lease without a copy.
class StableFileMapping
{
public:
    // The signal that tells of a lease to give up. No other part of this program uses
    // real-time signals.
    [[nodiscard]] static int leaseSignal();

    // Maps the regular file open for reading at `fd` (which stays the caller's) whole.
    // Null with errno set on failure; ESTALE when the file changed while it was being
    // mapped, EINVAL when it is empty.
    [[nodiscard]] static std::shared_ptr<const StableFileMapping> map(int fd);

    ~StableFileMapping();
    StableFileMapping(const StableFileMapping&) = delete;
    StableFileMapping& operator=(const StableFileMapping&) = delete;

    [[nodiscard]] const char* data() const { return m_data; }
    [[nodiscard]] std::uint64_t size() const { return m_size; }
    // Whether another program wrote or truncated the file since it was mapped. The bytes
    // are still those it had then.
    [[nodiscard]] bool changed() const { return m_changed.load(std::memory_order_relaxed); }
    // Whether the bytes are a copy made at open (no lease could be had).
    [[nodiscard]] bool copiedAtOpen() const { return m_slot < 0; }
    // Lets the pages read so far go (MADV_DONTNEED) while they are the file's, so that
    // memory holds only what is read later; a copy is left as it is. Any thread.
    void dropPages() const;

    // The words readers give when changed() stops them.
    static constexpr const char* kChangedText = "the scan file changed while it was open";

private:
    enum class Lease
    {
        taken,   // mapped under a lease
        refused, // no lease to be had: copy the file instead
        changed  // the file changed while the lease was being taken
    };
    StableFileMapping() = default;
    [[nodiscard]] Lease lease(int fd);
    [[nodiscard]] bool copy(int fd);

    const char* m_data = nullptr;
    std::uint64_t m_size = 0;
    int m_fd = -1;   // our own descriptor holding the lease; -1 for a copy
    int m_slot = -1; // the handler's table entry; -1 for a copy
    std::atomic<bool> m_changed{false};
};
