// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppData.h"
#include "ContentView.h"
#include "FolderPicker.h"
#include "MemorySettingsStore.h"
#include "TreeFixture.h"

#include <QMutex>
#include <QSemaphore>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <optional>

// A folder panel that answers from a script: the next answer, or cancel once they run out.
class ScriptedFolderPicker final : public FolderPicker
{
public:
    std::optional<QUrl> chooseFolder() override
    {
        ++m_calls;
        std::optional<QUrl> answer = m_next;
        m_next.reset();
        return answer;
    }
    void answerNext(const QUrl& folder) { m_next = folder; }
    [[nodiscard]] int calls() const { return m_calls; }

private:
    std::optional<QUrl> m_next;
    int m_calls = 0;
};

// A scan that reports entering its folder, then (when gated) waits to be released and
// returns the prepared result. Scan threads may outlive a test, so they share ownership.
struct ScriptedScan
{
    std::atomic<int> calls{0};
    std::atomic<bool> gated{false};
    QSemaphore release;
    ScanController::Result result; // set before a scan starts, read by the scan thread

    static ScanController::ScanFunction function(std::shared_ptr<ScriptedScan> self)
    {
        return [self](std::string_view folder, ScanObserver& observer) {
            ++self->calls;
            observer.enteringDirectory(folder, folder);
            if (self->gated)
                self->release.acquire();
            return self->result;
        };
    }
};

// Fixed platform answers, counted. Query threads may outlive a test: shared ownership.
struct ScriptedPlatform
{
    std::atomic<int> figureQueries{0};
    std::atomic<int> volumeQueries{0};

    QList<VolumeInfo> volumes()
    {
        ++volumeQueries;
        QMutexLocker lock(&m_mutex);
        return m_volumes;
    }
    FolderVolumeFigures figures()
    {
        ++figureQueries;
        QMutexLocker lock(&m_mutex);
        return m_figures;
    }
    void setVolumes(QList<VolumeInfo> volumes)
    {
        QMutexLocker lock(&m_mutex);
        m_volumes = std::move(volumes);
    }
    void setFigures(FolderVolumeFigures figures)
    {
        QMutexLocker lock(&m_mutex);
        m_figures = std::move(figures);
    }

private:
    QMutex m_mutex;
    FolderVolumeFigures m_figures{
        QStringLiteral("Data"), FolderVolumeFigures::FreeSpace{QStringLiteral("Data"), 250, 1000}};
    QList<VolumeInfo> m_volumes{
        {"uuid:1", "System", 500'000'000'000, 120'000'000'000, QUrl("file:///"), "ext4"},
        {"uuid:2", "Backup", 2'000'000'000'000, 1'500'000'000'000, QUrl("file:///mnt/b/"), "xfs"}};
};

// Everything a ContentView needs, with fixed platform answers.
struct ContentHarness
{
    AppData appData;
    MemorySettingsStore settings;
    ScriptedFolderPicker picker;
    std::shared_ptr<ScriptedScan> scanState = std::make_shared<ScriptedScan>();
    std::shared_ptr<ScriptedPlatform> platformState = std::make_shared<ScriptedPlatform>();
    ScriptedScan& scan = *scanState;
    ScriptedPlatform& platform = *platformState;
    QTemporaryDir directory;

    ContentHarness()
    {
        scan.result = buildFixtureTree(
            folder("scanned", {file("big.bin", 30), folder("docs", {file("a.txt", 10)})}));
    }
    // Lets gated scans run to their end; they return into a controller that is gone.
    ~ContentHarness() { scan.release.release(1000); }

    ContentServices services()
    {
        return {[platform = platformState] { return platform->volumes(); },
                [platform = platformState](const QString&) { return platform->figures(); }};
    }
    // The state of one more window, as the shell makes it.
    [[nodiscard]] std::unique_ptr<WindowState> windowState()
    {
        return std::make_unique<WindowState>(appData, ScriptedScan::function(scanState), settings,
                                             picker);
    }
    [[nodiscard]] QUrl folderUrl() const { return QUrl::fromLocalFile(directory.path()); }
};
