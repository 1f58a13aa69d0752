// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DescriptorBudget.h"
#include "DirectoryListing.h"
#include "EntryExamination.h"
#include "ExcludePatterns.h"
#include "FileIdentity.h"
#include "FolderTree.h"
#include "ScanObserver.h"
#include "ScanOptions.h"
#include "VirtualFileSystems.h"

#include <atomic>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <unordered_set>
#include <vector>

// One depth-first walk of a folder tree into a FolderTree.
//
// How it works:
// - No recursion: the folders on the current descent path are frames of an explicit stack,
//   so the depth of the tree is bounded by memory only, not by the C++ stack.
// - Each folder is listed completely (DirectoryListing) when it is entered; its entries are
//   then examined with fstatat and entered with openat, relative to its open descriptor,
//   so path length never matters to the kernel.
// - Descriptors stay bounded: the root and at most kOpenFolders of the deepest folders are
//   open, fewer where the limit on open files leaves less (DescriptorBudget, taken when the
//   walk starts; the prefetcher's share comes out of the same budget). When the walk climbs
//   back into a folder whose descriptor was closed, the folder is reopened through ".." of
//   the child, or, where that leads elsewhere (the child was reached through a link), by
//   names from the root, keeping the deepest half of those folders on the way open. Either
//   way it must be the same folder (device and inode).
// - A folder that cannot be opened because no descriptor is free (EMFILE, ENFILE) is tried
//   again after the walk closed its shallowest open folders and the prefetcher gave back
//   the ones it kept, or after a short wait; only then is it reported as unreadable.
// - Every link to a folder is entered under its own path, except a link back to a folder on
//   the descent path and, inside a subtree entered through a link, a link that has already
//   been followed in that subtree (reported, then left out). That ends link mazes without
//   changing ordinary trees, where a link is rarely met twice inside one linked subtree.
// - The path is kept as text (parent + "/" + name) only for the observer and for the
//   comparison with the excluded paths.
// - The tree is built post-order: a folder's children form one block appended when the
//   folder is done; a failed folder is rolled back to the mark taken when it was entered.
// - A folder that cannot be opened, listed or read through is reported, named in the
//   tree's unreadableFolders() and kept with its own figures, a read-error mark and nothing
//   below it (reported to the observer with readError), as du and ncdu keep it. It counts
//   its own blocks when the scan counts disk usage, and nothing by lengths.
//
// Not thread-safe; an object runs one walk on the calling thread.
class FolderPrefetcher;

class FolderWalk
{
public:
    static constexpr std::size_t kOpenFolders = 64;

    // `excluded`: folder paths never entered, compared as exact text; must outlive the walk.
    // `options` chooses the measures and how many threads walk (see ScanOptions): with more
    // than one, a FolderPrefetcher lists and examines folders ahead of this thread.
    FolderWalk(ScanObserver& observer, std::span<const std::string_view> excluded,
               ScanOptions options = {});
    ~FolderWalk();
    FolderWalk(const FolderWalk&) = delete;
    FolderWalk& operator=(const FolderWalk&) = delete;

    // Walks `folder`; nullptr when it is excluded, on a virtual file system, cannot be
    // listed, holds a file whose size cannot be read, or was stopped (unless the options
    // keep a stopped walk's result). Call once.
    [[nodiscard]] std::shared_ptr<const FolderTree> run(std::string_view folder);
    // The same walk without a tree: the result reaches only the observer, entry by entry
    // (ScanObserver::folderOpened() and the rest), so memory holds just the open folders.
    // True when the root was walked to its end and kept. Call once, instead of run().
    [[nodiscard]] bool stream(std::string_view folder);
    // A flag another thread may raise: the walk checks it between entries and then ends
    // with nullptr, or with what it found so far, marked stopped, where the options say
    // keepStopped. Must outlive run().
    void setStopFlag(const std::atomic<bool>* stop) { m_stop = stop; }

private:
    struct Frame;
    // openSubfolder(): the folder could not be opened (its parent is fine).
    static constexpr int kUnreadable = -2;
    struct Ready;

    [[nodiscard]] std::optional<FolderNode> walk(std::string_view folder);
    [[nodiscard]] FolderNode closeFolder(Frame& frame);
    [[nodiscard]] bool enterRoot(std::string_view folder);
    [[nodiscard]] bool openFrame(Frame& frame, int fd, const EntryStatus& status,
                                 std::size_t nameStart, bool otherDevice, Ready* ready);
    [[nodiscard]] int list(Frame& frame, int fd);
    [[nodiscard]] std::string relativePath() const;
    [[nodiscard]] static std::string targetOf(int fd);
    [[nodiscard]] std::string relativeOf(std::string_view path) const;
    void keepUnreadable(const DirectoryListing::Entry& entry, const ExaminedEntry& examined);
    void keepFailed(const Frame& frame, Frame& parent);
    void keepWithReadError(std::string_view name, const EntryFigures& own,
                           std::optional<std::uint64_t> device, Frame& parent);
    void releaseTask(Frame& frame);
    [[nodiscard]] bool takeReady(const DirectoryListing::Entry& entry,
                                 const ExaminedEntry& examined, Ready& ready);
    void addFile(Frame& frame, std::string_view name, const EntryStatus& status);
    [[nodiscard]] static EntryFigures figuresOf(const EntryStatus& status);
    void visitEntry(const DirectoryListing::Entry& entry);
    void measureFile(const DirectoryListing::Entry& entry, ExaminedEntry examined);
    void enterFolder(const DirectoryListing::Entry& entry, const ExaminedEntry& examined);
    [[nodiscard]] int openSubfolder(const DirectoryListing::Entry& entry);
    [[nodiscard]] int openFolderAt(int at, const char* name);
    [[nodiscard]] bool closeShallowestOpen(int keep);
    [[nodiscard]] bool isOnDescentPath(dev_t device, ino_t inode) const;
    [[nodiscard]] bool isRepeatedLink(const Frame& parent, std::string_view name) const;
    void noteLinkFollowed(const Frame& parent, std::string_view name);
    [[nodiscard]] static std::string linkPlace(const Frame& parent, std::string_view name);
    void leaveFolder();
    void closeStoppedFolders();
    void addToParent(Frame& frame, Frame& parent);
    [[nodiscard]] FolderNode seal(Frame& frame);
    [[nodiscard]] static int openParent(int fd, const Frame& parent);
    void reopen(std::size_t depth);
    void failFrom(std::size_t level, const std::string& line);
    void closeShallowestIfNeeded();
    static void closeFrame(Frame& frame);
    void failFolder(Frame& frame, const std::string& line);
    [[nodiscard]] bool isExcluded(std::string_view path) const;
    void setPathToChild(const Frame& parent, std::string_view name);

    ScanObserver& m_observer;
    std::span<const std::string_view> m_excluded;
    ScanOptions m_options;
    ExcludePatterns m_excludes;
    const std::atomic<bool>* m_stop = nullptr;
    bool m_keepTree = true;      // false: stream(), nothing goes into m_builder
    FileIdentitySet m_hardLinks; // files with several names counted so far
    FolderTreeBuilder m_builder;
    VirtualFileSystems m_virtual;
    // Depth of the shallowest folder on the descent path entered through a link (0: none),
    // and the places (see linkPlace) of the links followed below it.
    std::size_t m_linkedFrom = 0;
    std::unordered_set<std::string> m_followedLinks;
    std::deque<Frame> m_frames;    // m_frames[0..m_depth] is the descent path
    FileIdentitySet m_descentPath; // their folders: a loop is found at any depth at once
    std::size_t m_depth = 0;
    std::size_t m_shallowestOpen = 1; // frames 1..m_shallowestOpen-1 have no descriptor
    DescriptorBudget m_budget{kOpenFolders, 0, 0, 0}; // set when the walk starts
    std::string m_path;
    std::size_t m_rootLength = 0;
    std::vector<char> m_scratch;
    std::unique_ptr<FolderPrefetcher> m_prefetch; // parallel walks only
};
