// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTreeEdit.h"
#include "ItemFacts.h"
#include "TrashCan.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MapState;
class QMimeData;
class QTimer;
class ResultInbox;

// What the actions need from the desktop; tests replace each of them.
struct ItemActionServices
{
    std::function<bool(const QUrl&)> openUrl; // the default application
    // The item selected in its folder, with the token that lets the file manager come to
    // the front. `done` runs on the GUI thread at most once, whenever the answer comes
    // (possibly before the call returns): false when no file manager answered.
    std::function<void(const QUrl& url, const QString& activationToken,
                       std::function<void(bool shown)> done)>
        showInFileManager;
    std::function<void(QMimeData*)> setClipboard; // takes ownership
    // Asks before an action that changes the disk; true to go ahead.
    std::function<bool(const QString& question, const QString& detail)> confirm;
    // Tells why an action could not be done.
    std::function<void(const QString& what, const QString& why)> report;
    // Moves an item to its trash. Called off the GUI thread.
    std::function<TrashOutcome(const QByteArray& path)> moveToTrash;
};

// The desktop's own services: QDesktopServices, the file manager over D-Bus where one
// offers org.freedesktop.FileManager1 (else the containing folder), the clipboard and
// GIO's trash. `confirm` and `report` still come from the window.
[[nodiscard]] ItemActionServices desktopServices();

// Open, Show in File Manager, Copy Path, Move to Trash and Delete Permanently. Open, show
// and copy act on the selected entry and check first what they depend on (the entry still
// there as the scan saw it, a path the system can take), reporting why they cannot.
//
// Trash and delete act on a list of entries with one confirmation. Before asking, each
// entry is read again off the GUI thread and compared with what the result recorded (kind,
// size, identity where known): a changed kind refuses, other differences are shown in the
// question (for a result opened from a scan file any difference refuses). Just before
// acting, each entry is read again and must still be what the user agreed to. The work
// runs as BackgroundWork; a deletion reports progress and stops on stop(). What went leaves
// the result in one edit, which `removed` carries to whoever else shows the result.
// GUI thread only; the state outlives it.
class ItemActions : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ItemActions)

public:
    ItemActions(MapState& state, ItemActionServices services, QObject* parent = nullptr);
    ~ItemActions() override;

    void open();
    void showInFileManager();
    void copyPath();
    void moveToTrash();       // the selected entry
    void deletePermanently(); // the selected entry
    void moveToTrash(std::vector<std::uint32_t> nodes);
    void deletePermanently(std::vector<std::uint32_t> nodes);
    // Ends a running deletion between two entries; what went is kept as gone.
    void stop();
    [[nodiscard]] bool isBusy() const { return m_busy; }

    // Where the shown result came from. A result read from a scan file lets trash and
    // delete act only once its root is found to be a folder on this machine (checked off
    // the GUI thread); until then changesBlocked() says why not.
    void setResultFromFile(bool fromFile);
    [[nodiscard]] const std::optional<QString>& changesBlocked() const { return m_blocked; }

    // file:// address of a raw path; every byte that is not plain ASCII is percent-encoded,
    // so a name that is not valid UTF-8 survives.
    [[nodiscard]] static QUrl urlOf(const QByteArray& path);

signals:
    void removed(const TreeRemoval& removal);
    void busyChanged(bool busy);
    void progress(qint64 done, qint64 total); // entries dealt with by a running action
    void changesBlockedChanged();
    void finished(); // a trash or delete request has ended, whatever came of it

public:
    // One entry of a trash or delete request, as the check found it.
    struct Target
    {
        std::uint32_t node = 0;
        QByteArray path;
        ItemFacts recorded;
        ItemFacts now;
        TrashPlace place;
    };
    enum class Kind
    {
        Trash,
        Delete,
    };

private:
    enum class Needs
    {
        Reachable,   // the path exists and is not longer than the system takes
        UnicodeName, // ... and converts to text and back unchanged
    };
    [[nodiscard]] std::optional<QString> problemWith(std::uint32_t node, Needs needs) const;
    [[nodiscard]] std::optional<std::uint32_t> selectedOrReport(const QString& what) const;
    [[nodiscard]] QString quotedName(std::uint32_t node) const;
    [[nodiscard]] std::vector<std::uint32_t> selectedList() const;
    [[nodiscard]] QString refusalFor(Kind kind, const std::vector<std::uint32_t>& nodes) const;
    void request(Kind kind, std::vector<std::uint32_t> nodes);
    void checked(Kind kind, std::vector<Target> targets);
    [[nodiscard]] QString question(Kind kind, const std::vector<Target>& targets) const;
    [[nodiscard]] QString detail(Kind kind, const std::vector<Target>& targets) const;
    void runTrash(std::vector<Target> targets);
    void runDelete(std::vector<Target> targets);
    void trashed(std::vector<Target> targets, std::vector<TrashOutcome> outcomes);
    // The bytes the result shrank by.
    std::int64_t applyRemoved(const std::vector<std::uint32_t>& nodes);
    std::vector<std::uint32_t> m_pendingGone; // trashed, waiting for the offered deletion
    void setBusy(bool busy, qint64 total = 0);
    void end();
    void rootChecked(const QByteArray& root, const std::optional<QString>& blocked);

    MapState& m_state;
    ItemActionServices m_services;
    std::shared_ptr<ResultInbox> m_inbox;
    std::shared_ptr<const FolderTree> m_requestTree; // the result the running request is on
    bool m_busy = false;
    bool m_fromFile = false;
    std::optional<QString> m_blocked;
    std::shared_ptr<std::atomic<bool>> m_stop;
    std::shared_ptr<std::atomic<std::uint64_t>> m_done;
    qint64 m_total = 0;
    QTimer* m_progressTimer; // child
};
