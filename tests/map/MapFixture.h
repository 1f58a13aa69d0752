// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppData.h"
#include "ItemActions.h"
#include "MapWindow.h"
#include "ScanController.h"
#include "TreeFixture.h"

#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

// A Map window on a ScanController whose slot the test fills, with every desktop service
// recorded instead of used (the trash is real unless replaced).
struct MapFixture
{
    AppData appData;
    std::shared_ptr<const FolderTree> scanResult; // what a scan the test starts finds
    ScanController scans{appData, [this](std::string_view, ScanObserver&) { return scanResult; }};
    QStringList reports;
    QList<QUrl> opened;
    QList<QUrl> shown;
    QStringList showTokens;                             // the activation token of each
    std::vector<std::function<void(bool)>> showAnswers; // answers the test gives
    std::unique_ptr<QMimeData> clipboard;
    bool answer = true;               // to the confirmation
    std::function<void()> onQuestion; // runs while the confirmation is open
    // Instead of the real trash, when set; called off the GUI thread.
    std::function<TrashOutcome(const QByteArray&)> trashWork;
    int questions = 0;
    QString question; // the last one asked, with its detail
    QString detail;
    std::vector<TreeRemoval> published;       // removals the result's owner applied
    std::optional<TrashOutcome> trashOutcome; // instead of the real trash, when set
    std::vector<TreeSplice> splices;          // splices the result's owner applied (Refresh)
    std::unique_ptr<MapWindow> window;

    explicit MapFixture(SettingsStore* settings = nullptr)
    {
        ItemActionServices services = desktopServices();
        services.openUrl = [this](const QUrl& url) { return opened.append(url), true; };
        services.showInFileManager = [this](const QUrl& url, const QString& token,
                                            std::function<void(bool)> done) {
            shown.append(url);
            showTokens.append(token);
            showAnswers.push_back(std::move(done));
        };
        services.setClipboard = [this](QMimeData* data) { clipboard.reset(data); };
        services.confirm = [this](const QString& asked, const QString& more) {
            question = asked;
            detail = more;
            if (onQuestion)
                onQuestion();
            return ++questions, answer;
        };
        services.report = [this](const QString& what, const QString& why) {
            reports.append(what + u'\n' + why);
        };
        services.moveToTrash = [this, real = services.moveToTrash](const QByteArray& path) {
            if (trashWork)
                return trashWork(path);
            return trashOutcome ? *trashOutcome : real(path);
        };
        QObject::connect(&scans.results(), &ResultStore::edited, &scans,
                         [this](const ResultEdit& edit) {
                             if (const TreeRemoval* removal = edit.removal())
                                 published.push_back(*removal);
                             else
                                 splices.push_back(*edit.splice());
                         });
        MapSource source{appData, scans, settings,
                         [](std::string_view folder, ScanObserver& observer,
                            const ScanOptions& options, const std::atomic<bool>& stop) {
                             return scanFolder(folder, observer, options, &stop);
                         }};
        window = std::make_unique<MapWindow>(source, std::move(services));
    }

    void show(const std::shared_ptr<const FolderTree>& tree, const QString& rootPath,
              ScanController::Origin origin = ScanController::Origin::Walk)
    {
        appData.setSelectedDirectory(QUrl::fromLocalFile(rootPath));
        scans.setFolder(tree, QFile::encodeName(rootPath).toStdString(), origin);
    }

    // Runs a trash or delete request and waits until it has ended (off the GUI thread).
    template <typename Act> [[nodiscard]] bool finish(Act act)
    {
        QSignalSpy ended(&window->actions(), &ItemActions::finished);
        act();
        return !ended.isEmpty() || ended.wait(60000);
    }
    [[nodiscard]] bool trash()
    {
        return finish([this] { window->actions().moveToTrash(); });
    }
    [[nodiscard]] bool erase()
    {
        return finish([this] { window->actions().deletePermanently(); });
    }
};

// The tree index of the entry at `names` below the root.
inline std::uint32_t nodeAt(const FolderTree& tree, const QStringList& names)
{
    FolderItem at = tree.root();
    for (const QString& name : names)
        for (const FolderItem& child : at.children())
            if (child.name() == name) {
                at = child;
                break;
            }
    return at.index();
}
