// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppData.h"
#include "ScanController.h"
#include "ScanFileMeasure.h"
#include "ScanFileOpener.h"
#include "TreeComparison.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QProgressDialog;
class QTimer;
class ResultInbox;
class QWidget;

// The questions the scan-file commands ask the user; file dialogs and message boxes in
// the application, scripted answers in tests. An empty answer cancels.
struct ScanFileDialogs
{
    std::function<QStringList(QWidget* parent)> chooseFilesToOpen;
    std::function<QString(QWidget* parent, const QString& suggestion)> chooseFileToSave;
    std::function<QString(QWidget* parent)> chooseOlderFile;
    // A failure: `title` and one line naming the file, the place and what was expected.
    std::function<void(QWidget* parent, const QString& title, const QString& text)> showError;
    // The comparison's summary and its list of largest changes.
    std::function<void(QWidget* parent, const QString& summary, const QString& details)>
        showChanges;
};

[[nodiscard]] ScanFileDialogs standardScanFileDialogs();

// "Open Scan File..." (Ctrl+O), "Save Scan As..." (Ctrl+Shift+S) and "Compare with Scan
// File..." for one main window. An opened tree becomes the window's result as a scan's
// would: the result slot, selectedDirectory (the scanned root path, or "N scans") and
// selectedDirectorySize; the window title names the file. A file that cannot be read
// leaves everything as it was and shows why.
//
// The actions are enabled only when they can act: opening while no scan runs, saving and
// comparing while a result is shown and no scan runs. They are added to `host`, whose
// window lists them in its File menu.
//
// The latest comparison is kept for the views that show changes (comparison()); it is
// dropped, with comparisonChanged, as soon as the result changes.
//
// Files are read as BackgroundWork, so a pipe, a huge file or a hung mount never holds the
// window; a progress dialog with Cancel shows after a moment, and the commands wait while
// one read runs. A cancelled read's thread finishes on its own and its result is dropped.
// GUI thread only.
class ScanFileCommands : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScanFileCommands)

public:
    ScanFileCommands(AppData& appData, ScanController& scans, QWidget* host,
                     ScanFileDialogs dialogs, ScanFileMeasure measure = {});
    // A read still running is cancelled; its thread ends on its own.
    ~ScanFileCommands() override;

    [[nodiscard]] QAction* openAction() const { return m_open; }
    [[nodiscard]] QAction* saveAction() const { return m_save; }
    [[nodiscard]] QAction* compareAction() const { return m_compare; }

    // Starts reading the files as the result; readFinished tells how it went (a file that
    // cannot be read leaves everything as it was and shows why). False when nothing started
    // (a read runs already).
    bool openFiles(const QStringList& files);
    // Writes the result to `file`, as a binary scan file where its name ends in
    // BinaryScanFormat::kSuffix, otherwise as ncdu JSON; false (after showing why) when it
    // could not.
    bool saveTo(const QString& file);
    // Starts reading the older file and then compares the result with it; readFinished
    // tells how it went. False when nothing started.
    bool compareWith(const QString& file);
    // Ends the running read, if any: the result stays as it was.
    void cancelReading();
    [[nodiscard]] bool isReading() const { return m_reading != nullptr; }

    [[nodiscard]] const std::shared_ptr<const TreeComparison>& comparison() const
    {
        return m_comparison;
    }

signals:
    void comparisonChanged();
    // A read started by openFiles or compareWith has ended; `ok` when it was used.
    void readFinished(bool ok);

private:
    using ReadDone = std::function<bool(ScanFileResult)>;
    bool readInBackground(const QStringList& files, const ScanFileMeasure& measure, ReadDone done);
    void readDone(const std::shared_ptr<ScanFileProgress>& progress, ScanFileResult result,
                  const ReadDone& done);
    void showReadProgress();
    bool useOpened(const QStringList& files, ScanFileResult result);
    bool useOlder(ScanFileResult older, const QString& file);
    void resultChanged();
    void updateEnabled();
    void setTitle(const QString& title);
    [[nodiscard]] std::string rootPath() const;

    AppData& m_appData;
    ScanController& m_scans;
    QWidget* m_host;
    ScanFileDialogs m_dialogs;
    ScanFileMeasure m_measure;
    QAction* m_open;
    QAction* m_save;
    QAction* m_compare;
    // What the shown result came from: an opened file set, or a scan finished then.
    ScanController::Result m_opened;
    std::string m_openedRoot;
    std::int64_t m_resultTime = 0;
    std::shared_ptr<const TreeComparison> m_comparison;
    std::shared_ptr<ScanFileProgress> m_reading; // the running read's
    std::shared_ptr<ResultInbox> m_inbox;
    QPointer<QProgressDialog> m_progress;
    QTimer* m_progressTimer; // child
};
