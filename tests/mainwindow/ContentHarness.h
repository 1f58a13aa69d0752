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
    std::optional<QUrl> chooseFolder(QWidget*) override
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
// returns the prepared result. Shared with the scan threads, hence atomics and a semaphore.
struct ScriptedScan
{
    std::atomic<int> calls{0};
    std::atomic<bool> gated{false};
    QSemaphore release;
    ScanController::Result result; // set before a scan starts, read by the scan thread

    ScanController::ScanFunction function()
    {
        return [this](std::string_view folder, ScanObserver& observer) {
            ++calls;
            observer.enteringDirectory(folder, folder);
            if (gated)
                release.acquire();
            return result;
        };
    }
};

// Everything a ContentView needs, with fixed platform answers.
struct ContentHarness
{
    AppData appData;
    MemorySettingsStore settings;
    ScriptedFolderPicker picker;
    ScriptedScan scan;
    QTemporaryDir directory;
    std::atomic<int> figureQueries{0};
    std::atomic<int> volumeQueries{0};
    QMutex mutex; // guards figures and volumes, read by query threads
    FolderVolumeFigures figures{QStringLiteral("Data"),
                                FolderVolumeFigures::FreeSpace{QStringLiteral("Data"), 250, 1000}};
    QList<VolumeInfo> volumes{
        {"uuid:1", "System", 500'000'000'000, 120'000'000'000, QUrl("file:///"), "ext4"},
        {"uuid:2", "Backup", 2'000'000'000'000, 1'500'000'000'000, QUrl("file:///mnt/b/"), "xfs"}};

    ContentHarness()
    {
        scan.result = buildFixtureTree(
            folder("scanned", {file("big.bin", 30), folder("docs", {file("a.txt", 10)})}));
    }
    ~ContentHarness() { scan.release.release(1000); }

    ContentServices services()
    {
        return {settings, picker,
                [this] {
                    ++volumeQueries;
                    QMutexLocker lock(&mutex);
                    return volumes;
                },
                scan.function(),
                [this](const QString&) {
                    ++figureQueries;
                    QMutexLocker lock(&mutex);
                    return figures;
                }};
    }
    void setFigures(FolderVolumeFigures value)
    {
        QMutexLocker lock(&mutex);
        figures = std::move(value);
    }
    [[nodiscard]] QUrl folderUrl() const { return QUrl::fromLocalFile(directory.path()); }
};
