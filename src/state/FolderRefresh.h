// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScanController.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <vector>

class ResultInbox;

// Refresh This Folder: scans one folder of a result again with the given measures, off the
// GUI thread, and hands the fresh subtree to the result's owner as one splice. The splice is
// made on the worker from the tree the refresh started on; the owner refuses it when the
// result was replaced or edited meanwhile, and the result is then left as it is. One refresh
// at a time. GUI thread only; the store outlives it.
class FolderRefresh : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderRefresh)

public:
    FolderRefresh(ResultStore& results, ScanController::StoppableScan scan,
                  QObject* parent = nullptr);
    ~FolderRefresh() override;

    // Whether there is a walk to refresh with at all.
    [[nodiscard]] bool isAvailable() const { return bool(m_scan); }
    // Scans the folder at the end of `chain` (node indices from the root of the current
    // result down), whose path is `path`, again. False when one is running, there is no
    // result or no thread could be started.
    bool start(std::vector<std::uint32_t> chain, std::string path, ScanOptions options);
    // Ends the running walk between two entries; nothing is applied.
    void stop();
    [[nodiscard]] bool isRunning() const { return m_stop != nullptr; }
    // The folder being scanned again, for display.
    [[nodiscard]] const QString& folder() const { return m_folder; }

signals:
    // The refresh of `folder` ended: applied, left out because the result moved on or it was
    // stopped, or failed (`failure` then holds the walk's first failure line, if any).
    void finished(const QString& folder, bool applied, bool stopped, const QString& failure);

private:
    void finish(std::optional<TreeSplice> splice, const QString& failure);

    ResultStore& m_results;
    ScanController::StoppableScan m_scan;
    std::shared_ptr<ResultInbox> m_inbox;
    std::shared_ptr<std::atomic<bool>> m_stop; // the running refresh's; null if none
    QString m_folder;
};
