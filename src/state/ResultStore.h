// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppData.h"
#include "FolderTree.h"
#include "FolderTreeEdit.h"

#include <QObject>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// One edit of a result, as the result's owner applied it.
struct ResultEdit
{
    std::uint64_t generation = 0; // the result's generation after the edit
    std::variant<TreeRemoval, TreeSplice> change;
    [[nodiscard]] const TreeRemoval* removal() const { return std::get_if<TreeRemoval>(&change); }
    [[nodiscard]] const TreeSplice* splice() const { return std::get_if<TreeSplice>(&change); }
    [[nodiscard]] const std::shared_ptr<const FolderTree>& tree() const;
    [[nodiscard]] const FolderTree* source() const;
};

// The owner of one main window's result: the tree, the path it was scanned at and where it
// came from. Everything that changes the result goes through here — a new result, entries
// that left it, a folder scanned again — as one operation that raises the generation and is
// announced by one signal, which the main window's rows, the Map and AppData's root size
// follow. Nothing else writes the result or the root size.
//
// An edit names the tree it was made from; one made from a tree that is no longer the result
// is refused, so an edit decided on one result never lands on another.
// GUI thread only; generationCounter() may be read on any thread.
class ResultStore : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResultStore)

public:
    using Result = std::shared_ptr<const FolderTree>;
    // Where a result comes from.
    enum class Origin
    {
        Walk,
        StoppedWalk, // only what a stopped walk found: folders it had not reached are missing
        ScanFile,    // read from scan files: a picture of a disk, maybe of another machine
    };

    explicit ResultStore(AppData& appData, QObject* parent = nullptr);

    [[nodiscard]] const Result& tree() const { return m_tree; }
    // The path (raw bytes) the result was scanned at. AppData's selected folder is shared by
    // every window and may name another folder by the time a scan ends, so what acts on
    // entries takes their paths from here.
    [[nodiscard]] const std::string& rootPath() const { return m_rootPath; }
    [[nodiscard]] Origin origin() const { return m_origin; }
    // Raised by every replacement and every edit; never repeats within one process.
    [[nodiscard]] std::uint64_t generation() const { return m_generation->load(); }
    // The same number for work off the GUI thread, which stops once it moves on.
    [[nodiscard]] std::shared_ptr<const std::atomic<std::uint64_t>> generationCounter() const
    {
        return m_generation;
    }

    // A new result (nullptr: none) and the root size that goes with it (0 for none).
    void replace(Result tree, std::string rootPath, Origin origin);
    // No result for now, without touching the root size: a rescan on its way.
    void clear();
    // The edits; false (and nothing changes) when made from a tree that is not the result.
    bool applyRemoval(TreeRemoval removal);
    bool applySplice(TreeSplice splice);

signals:
    void replaced(); // a new result, or none
    void edited(const ResultEdit& edit);

private:
    void apply(ResultEdit edit);

    AppData& m_appData;
    Result m_tree;
    std::string m_rootPath;
    Origin m_origin = Origin::Walk;
    std::shared_ptr<std::atomic<std::uint64_t>> m_generation;
};

// The same entry in another tree of the same folder, found by its names from the root (or
// from `from`) down; nullopt when that tree has none. For carrying a decision across an edit
// made meanwhile.
[[nodiscard]] std::optional<std::uint32_t> findByNames(const FolderTree& tree,
                                                       const std::vector<std::string>& names,
                                                       std::optional<std::uint32_t> from = {});
// The names from the root down to `chain`'s end (the root's not included); `chain` holds
// node indices from the root down.
[[nodiscard]] std::vector<std::string> namesAlong(const FolderTree& tree,
                                                  const std::vector<std::uint32_t>& chain);
