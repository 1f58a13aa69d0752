// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppData.h"
#include "ScanController.h"
#include "ScanFileMeasure.h"
#include "TreeComparison.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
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
// GUI thread only; reading a file blocks the GUI thread for its duration.
class ScanFileCommands : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScanFileCommands)

public:
    ScanFileCommands(AppData& appData, ScanController& scans, QWidget* host,
                     ScanFileDialogs dialogs, ScanFileMeasure measure = {});

    [[nodiscard]] QAction* openAction() const { return m_open; }
    [[nodiscard]] QAction* saveAction() const { return m_save; }
    [[nodiscard]] QAction* compareAction() const { return m_compare; }

    // Opens the files as the result; false (after showing why) when one is unreadable.
    bool openFiles(const QStringList& files);
    // Writes the result to `file`; false (after showing why) when it could not.
    bool saveTo(const QString& file);
    // Compares the result with the older file; false (after showing why) when unreadable.
    bool compareWith(const QString& file);

    [[nodiscard]] const std::shared_ptr<const TreeComparison>& comparison() const
    {
        return m_comparison;
    }

signals:
    void comparisonChanged();

private:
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
};
