// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChangeRequest.h"
#include "FolderTreeEdit.h"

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
class ResultStore;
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
// Trash and delete act on a list of entries with one confirmation, as a ChangeRequest bound
// to the result and generation they were decided on. Before asking, each entry is read
// again off the GUI thread and compared with what the result recorded (kind, size, identity
// where known): a changed kind refuses, other differences are shown in the question (for a
// result opened from a scan file any difference refuses). After the re-read, after the
// question and on the worker the request checks that the result is still the one decided
// on; if it moved on (a refresh, a new scan, the result cleared, a live change), nothing
// more is done and the report says so. Just before acting, each entry is read again and
// must still be what the user agreed to. What went leaves the result in one edit through
// the result's owner, which every view follows.
// GUI thread only; the state and the store outlive it.
class ItemActions : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ItemActions)

public:
    ItemActions(MapState& state, ResultStore& results, ItemActionServices services,
                QObject* parent = nullptr);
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
    void busyChanged(bool busy);
    void progress(qint64 done, qint64 total); // entries dealt with by a running action
    void changesBlockedChanged();
    // Items went to the trash folder at `folder` (absolute path) from inside the result.
    void trashedInto(const QByteArray& folder);
    void finished(); // a trash or delete request has ended, whatever came of it

private:
    using Kind = ChangeRequest::Kind;
    using Target = ChangeRequest::Target;
    using Request = std::shared_ptr<ChangeRequest>;
    enum class Needs
    {
        Reachable,   // the path exists and is not longer than the system takes
        UnicodeName, // ... and converts to text and back unchanged
    };
    [[nodiscard]] std::optional<QString> problemWith(std::uint32_t node, Needs needs) const;
    [[nodiscard]] std::optional<std::uint32_t> selectedOrReport(const QString& what) const;
    [[nodiscard]] QString quotedName(std::uint32_t node) const;
    [[nodiscard]] static QString quotedName(const FolderTree& tree, std::uint32_t node);
    [[nodiscard]] std::vector<std::uint32_t> selectedList() const;
    [[nodiscard]] Target targetFor(std::uint32_t node) const;
    [[nodiscard]] QString refusalFor(Kind kind, const std::vector<std::uint32_t>& nodes) const;
    void request(Kind kind, std::vector<std::uint32_t> nodes);
    void checked(const Request& request);
    [[nodiscard]] bool stillCurrent(const Request& request, const QString& when);
    [[nodiscard]] QStringList refusalsOf(const Request& request) const;
    [[nodiscard]] QString question(const Request& request) const;
    [[nodiscard]] QString detail(const Request& request, const std::vector<Target>& targets) const;
    void runTrash(const Request& request);
    void runDelete(const Request& request, std::vector<Target> targets);
    void trashed(const Request& request, std::vector<TrashOutcome> outcomes);
    void deleted(const Request& request, const TreeDeletion::Outcome& outcome);
    // One edit of the result for everything that went.
    void applyGone(const Request& request, const std::vector<std::uint32_t>& nodes);
    void setBusy(bool busy, qint64 total = 0);
    void end();
    void rootChecked(const QByteArray& root, const std::optional<QString>& blocked);

    MapState& m_state;
    ResultStore& m_results;
    ItemActionServices m_services;
    std::shared_ptr<ResultInbox> m_inbox;
    std::vector<std::uint32_t> m_pendingGone; // trashed, waiting for the offered deletion
    std::string m_requestRoot;                // the running request's result's root path
    bool m_busy = false;
    bool m_fromFile = false;
    std::optional<QString> m_blocked;
    std::shared_ptr<std::atomic<bool>> m_stop;
    std::shared_ptr<std::atomic<std::uint64_t>> m_done;
    qint64 m_total = 0;
    QTimer* m_progressTimer; // child
};
