// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanFileCommands.h"

#include "AtomicFile.h"
#include "BackgroundWork.h"
#include "BinaryScanFile.h"
#include "ChangeReport.h"
#include "FileUrl.h"
#include "NcduJsonWriter.h"
#include "ResultInbox.h"
#include "ShellConfig.h"
#include "ShownText.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <ctime>

namespace {

// Turns the open, save and compare actions into work on the shown scan result. Opening and
// comparing both go through readInBackground, which starts one worker thread, and readDone, which
// hands the result to useOpened or useOlder; saving runs directly in saveTo. m_reading marks the
// running read and also identifies it, so that a cancelled read's late result can be told apart.
// m_opened, m_openedRoot and m_resultTime record where the shown result came from, and
// resultChanged resets them as soon as a different result is shown.
std::vector<std::string> encodedPaths(const QStringList& files)
{
    std::vector<std::string> paths;
    // encodeName gives the bytes the file system uses for a name, which need not be the UTF-8 that
    // QString::toStdString would give.
    for (const QString& file : files)
        paths.push_back(QFile::encodeName(file).toStdString());
    return paths;
}

// withChosenSuffix compares the filter reported by the dialog with this exact text, so the offered
// filter and the compared one must both come from here.
QString binaryScanFilter()
{
    return QCoreApplication::translate("ScanFileCommands", "Binary scan files (*%1)")
        .arg(QLatin1String(BinaryScanFormat::kSuffix.data(), BinaryScanFormat::kSuffix.size()));
}

// The JSON filter first, then the binary format, then all files.
QString scanFileFilter()
{
    QStringList filters =
        QCoreApplication::translate("ScanFileCommands",
                                    "Scan files (*.json *.json.gz *.gz);;All files (*)")
            .split(QStringLiteral(";;"));
    // A translation has to keep the ";;": the split gives the JSON part at 0 and all files at 1,
    // and the insertion moves the latter to 2.
    filters.insert(1, binaryScanFilter());
    return filters.join(QStringLiteral(";;"));
}

// The match is case-sensitive. withChosenSuffix and saveTo share it, so the name the dialog
// returns and the format written agree.
bool isBinaryScanName(const QString& file)
{
    return file.endsWith(
        QLatin1String(BinaryScanFormat::kSuffix.data(), BinaryScanFormat::kSuffix.size()));
}

// A name chosen with the binary filter gets its suffix, which tells saveTo the format.
QString withChosenSuffix(const QString& file, const QString& filter)
{
    // An empty name means the dialog was cancelled and has to stay empty; with a suffix added it
    // would pass for a chosen file and be saved to.
    if (file.isEmpty() || filter != binaryScanFilter() || isBinaryScanName(file))
        return file;
    return file + QLatin1String(BinaryScanFormat::kSuffix.data(), BinaryScanFormat::kSuffix.size());
}

} // namespace

// Each function blocks until its dialog closes. A cancelled file dialog gives an empty list or
// string, which the action handlers take as nothing to do.
ScanFileDialogs standardScanFileDialogs()
{
    ScanFileDialogs dialogs;
    dialogs.chooseFilesToOpen = [](QWidget* parent) {
        return QFileDialog::getOpenFileNames(
            parent, QCoreApplication::translate("ScanFileCommands", "Open Scan File"), {},
            scanFileFilter());
    };
    dialogs.chooseFileToSave = [](QWidget* parent, const QString& suggestion) {
        QString chosenFilter;
        const QString file = QFileDialog::getSaveFileName(
            parent, QCoreApplication::translate("ScanFileCommands", "Save Scan As"), suggestion,
            scanFileFilter(), &chosenFilter);
        return withChosenSuffix(file, chosenFilter);
    };
    dialogs.chooseOlderFile = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(
            parent, QCoreApplication::translate("ScanFileCommands", "Compare with Scan File"), {},
            scanFileFilter());
    };
    dialogs.showError = [](QWidget* parent, const QString& title, const QString& text) {
        // The text can carry a file name, as the one from useOlder does, so it is escaped here, at
        // the one place where it is shown.
        QMessageBox::warning(parent, title, withControlsEscaped(text));
    };
    dialogs.showChanges = [](QWidget* parent, const QString& summary, const QString& details) {
        QMessageBox box(QMessageBox::Information,
                        QCoreApplication::translate("ScanFileCommands", "Changes"), summary,
                        QMessageBox::Ok, parent);
        // The detailed text sits behind a button, so the box opens with the summary alone however
        // long the list is.
        box.setDetailedText(details);
        box.exec();
    };
    return dialogs;
}

// The actions and the timer are children of this object, which is a child of `host`, so they all
// go with the host widget. `appData` and `scans` are only referenced and must outlive it.
ScanFileCommands::ScanFileCommands(AppData& appData, ScanController& scans, QWidget* host,
                                   ScanFileDialogs dialogs, ScanFileMeasure measure)
    : QObject(host), m_appData(appData), m_scans(scans), m_host(host),
      m_dialogs(std::move(dialogs)), m_measure(measure),
      m_open(new QAction(tr("Open Scan File..."), this)),
      m_save(new QAction(tr("Save Scan As..."), this)),
      m_compare(new QAction(tr("Compare with Scan File..."), this)),
      m_inbox(std::make_shared<ResultInbox>(this)), m_progressTimer(new QTimer(this))
{
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, &ScanFileCommands::showReadProgress);
    // Ctrl+O chooses a folder to scan wherever a folder button is on screen, as in the other
    // disk-usage tools; opening a scan file takes the shifted key so the two never clash.
    m_open->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    m_save->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    host->addActions({m_open, m_save, m_compare});
    connect(m_open, &QAction::triggered, this, [this] {
        if (const QStringList files = m_dialogs.chooseFilesToOpen(m_host); !files.isEmpty())
            openFiles(files);
    });
    connect(m_save, &QAction::triggered, this, [this] {
        // The suggestion is the last part of the root path: "/srv/data" gives "data.json". For "/"
        // that part is empty, so "scan.json" is offered.
        const QString name = QString::fromStdString(rootPath()).section(u'/', -1);
        const QString file = m_dialogs.chooseFileToSave(m_host, (name.isEmpty() ? "scan" : name) +
                                                                    QStringLiteral(".json"));
        if (!file.isEmpty())
            saveTo(file);
    });
    connect(m_compare, &QAction::triggered, this, [this] {
        if (const QString file = m_dialogs.chooseOlderFile(m_host); !file.isEmpty())
            compareWith(file);
    });
    connect(&m_scans, &ScanController::folderChanged, this, &ScanFileCommands::resultChanged);
    // An edit of an opened file's result is still that file's result, with what left it gone.
    connect(&m_scans.results(), &ResultStore::edited, this, [this](const ResultEdit& edit) {
        // m_opened has to follow the edit before resultChanged runs; otherwise the pointers would
        // differ, and the file's title, root path and time would be dropped.
        if (m_opened && edit.source() == m_opened.get())
            m_opened = edit.tree();
        resultChanged();
    });
    connect(&m_appData, &AppData::scanInProgressChanged, this, &ScanFileCommands::updateEnabled);
    // Sets the actions' first enabled state. With no result yet, the null folder equals the null
    // m_opened, so m_resultTime stays 0 until a result arrives.
    resultChanged();
}

// The thread is not waited for. The flag asks it to stop early, and closing the inbox keeps a late
// result from calling into this destroyed object.
ScanFileCommands::~ScanFileCommands()
{
    if (m_reading)
        m_reading->cancel = true;
    m_inbox->close();
}

bool ScanFileCommands::openFiles(const QStringList& files)
{
    // The callback runs after this call has returned, so it holds its own copy of the file names
    // for the title.
    return readInBackground(files, m_measure, [this, files](ScanFileResult result) {
        return useOpened(files, std::move(result));
    });
}

// Its return value becomes the `ok` of readFinished. The error case leaves before any member is
// touched, which keeps the earlier result and title in place.
bool ScanFileCommands::useOpened(const QStringList& files, ScanFileResult result)
{
    if (result.error) {
        m_dialogs.showError(m_host, tr("Cannot Open Scan File"),
                            QString::fromUtf8(result.error->message()));
        return false;
    }
    const OpenedScan& scan = result.scan;
    // Set before setFolder, because folderChanged leads to resultChanged, which forgets the opened
    // file when the shown result is not m_opened.
    m_opened = scan.tree;
    m_openedRoot = scan.rootPath();
    // Several files share one time, the latest of theirs: timestamps 100 and 250 give 250. saveTo
    // writes this value, so saving an opened file again does not make it look newly scanned.
    m_resultTime = *std::max_element(scan.timestamps.begin(), scan.timestamps.end());
    m_scans.setFolder(scan.tree, m_openedRoot, ScanController::Origin::ScanFile);
    m_appData.setSelectedDirectory(fileUrlFromPath(m_openedRoot));
    QStringList names;
    for (const QString& file : files)
        names << QFileInfo(file).fileName();
    setTitle(tr("%1 \u2014 Dunmarrow").arg(names.join(QStringLiteral(", "))));
    return true;
}

// The thread owns the paths, the measure and the progress; it hands the result over
// through the inbox, which is closed when these commands go.
bool ScanFileCommands::readInBackground(const QStringList& files, const ScanFileMeasure& measure,
                                        ReadDone done)
{
    // One read at a time: m_reading, the dialog and the timer each serve a single read.
    if (m_reading)
        return false;
    auto progress = std::make_shared<ScanFileProgress>();
    const bool started = BackgroundWork::run(
        [this, inbox = m_inbox, paths = encodedPaths(files), measure, progress,
         done = std::move(done)]() mutable {
            ScanFileResult result = openScanFiles(paths, measure, progress.get());
            // The worker itself uses only what it owns; `this` is touched just by the posted
            // function.
            inbox->post(
                [this, progress, result = std::move(result), done = std::move(done)]() mutable {
                    readDone(progress, std::move(result), done);
                });
        },
        "dunmarrow-read");
    // m_reading is still unset here, so a failed start leaves the commands usable for another try.
    if (!started) {
        m_dialogs.showError(m_host, tr("Cannot Open Scan File"),
                            tr("No thread could be started to read it."));
        return false;
    }
    // From here on this progress object stands for the current read. The worker holds its own
    // reference, so resetting m_reading later does not take it away from the thread.
    m_reading = progress;
    // The range 0 to 0 makes the dialog show a busy indicator until showReadProgress sets a real
    // maximum.
    m_progress = new QProgressDialog(tr("Reading the scan file…"), tr("Cancel"), 0, 0, m_host);
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(400);
    m_progress->setValue(0);
    connect(m_progress, &QProgressDialog::canceled, this, &ScanFileCommands::cancelReading);
    m_progressTimer->start();
    updateEnabled();
    return true;
}

void ScanFileCommands::readDone(const std::shared_ptr<ScanFileProgress>& progress,
                                ScanFileResult result, const ReadDone& done)
{
    // Compared by identity: if read A is cancelled and read B started, A's result arrives with A's
    // progress while m_reading holds B's, and is dropped. After a cancel with no new read,
    // m_reading is null and differs too.
    if (progress != m_reading)
        return; // cancelled: the window has moved on
    // The read is fully put away before `done` runs, since `done` may open a message box: the
    // progress dialog is gone by then and the actions are up to date.
    m_reading.reset();
    m_progressTimer->stop();
    delete m_progress;
    updateEnabled();
    emit readFinished(done(std::move(result)));
}

// Does not wait for the thread: the flag is set, the window is released at once, and readDone
// ignores whatever still arrives.
void ScanFileCommands::cancelReading()
{
    if (!m_reading)
        return;
    m_reading->cancel = true;
    m_reading.reset();
    m_progressTimer->stop();
    delete m_progress;
    updateEnabled();
    emit readFinished(false);
}

void ScanFileCommands::showReadProgress()
{
    // m_progress is a QPointer, so it reads as null once the dialog has been deleted.
    if (!m_reading || !m_progress)
        return;
    // Counted in KiB, so that files beyond 2 GiB fit the dialog's int range.
    m_progress->setMaximum(int(m_reading->bytesTotal.load() / 1024));
    // A 3 GiB file is 3,221,225,472 bytes, beyond an int, but 3,145,728 KiB fits. The maximum is
    // set first because a value above it would be ignored.
    m_progress->setValue(int(m_reading->bytesRead.load() / 1024));
}

// Runs on the calling thread and returns when the file is written or has failed; it does not emit
// readFinished.
bool ScanFileCommands::saveTo(const QString& file)
{
    const ScanController::Result tree = m_scans.folder();
    if (!tree)
        return false;
    const std::string root = rootPath();
    const bool binary = isBinaryScanName(file);
    // Errors travel as text, and an empty string means success.
    const std::string error =
        writeFileAtomically(QFile::encodeName(file).toStdString(), [&](std::FILE* out) {
            if (!binary)
                return NcduJsonWriter(out).write(*tree, root, m_resultTime, {}, tree->stopped());
            // Only a scan of this machine names this machine's host.
            const BinaryScanHeader header{root,
                                          tree->paths() == TreePaths::thisMachine ? thisHostName()
                                                                                  : std::string(),
                                          std::string("dunmarrow ") + dunmarrowVersion,
                                          m_resultTime,
                                          tree->stopped(),
                                          std::nullopt};
            return writeBinaryScan(out, *tree, header);
        });
    if (error.empty())
        return true;
    m_dialogs.showError(m_host, tr("Cannot Save Scan"), QString::fromUtf8(error));
    return false;
}

bool ScanFileCommands::compareWith(const QString& file)
{
    // Needed here only for its measures; useOlder fetches the result again, as it may have changed
    // during the read.
    const ScanController::Result current = m_scans.folder();
    if (!current)
        return false;
    // Read with the measures the shown result was counted with, so that what did not
    // change compares equal.
    return readInBackground({file}, measureOf(*current), [this, file](ScanFileResult older) {
        return useOlder(std::move(older), file);
    });
}

bool ScanFileCommands::useOlder(ScanFileResult older, const QString& file)
{
    const ScanController::Result current = m_scans.folder();
    if (!current)
        return false; // the result went while the file was read
    if (older.error) {
        m_dialogs.showError(m_host, tr("Cannot Compare with Scan File"),
                            QString::fromUtf8(older.error->message()));
        return false;
    }
    // A file can be read without error and still lack figures that a comparison needs; an empty
    // string means that none are missing.
    if (const std::string problem = missingFiguresProblem(older.scan.missing); !problem.empty()) {
        m_dialogs.showError(m_host, tr("Cannot Compare with Scan File"),
                            tr("%1: %2").arg(file, QString::fromStdString(problem)));
        return false;
    }
    // Stored before the signal, so that a listener calling comparison() gets the new one.
    m_comparison = TreeComparison::compare(current, older.scan.tree);
    emit comparisonChanged();
    const QString report =
        QString::fromUtf8(changeReport(*m_comparison, rootPath(), kListedChanges));
    // The report's first line is the summary and the rest the details: with the line break at
    // index 12, characters 0 to 11 go to the first and those from 13 on to the second.
    const qsizetype firstLineEnd = report.indexOf(u'\n');
    m_dialogs.showChanges(m_host, report.left(firstLineEnd), report.mid(firstLineEnd + 1));
    return true;
}

// A new scan result (or none) replaces an opened file's: the title and the comparison go.
void ScanFileCommands::resultChanged()
{
    const ScanController::Result& result = m_scans.folder();
    // Compares pointers, not contents: an equal tree in another object counts as a new result.
    if (result != m_opened) {
        m_opened = nullptr;
        m_openedRoot.clear();
        m_resultTime = std::int64_t(std::time(nullptr));
        setTitle({});
    }
    // A comparison is valid only for the very tree it was made with, so it is dropped when another
    // tree, or none, is shown.
    if (m_comparison && (!result || &m_comparison->current() != result.get())) {
        m_comparison = nullptr;
        emit comparisonChanged();
    }
    updateEnabled();
}

// Reads m_reading, so callers set or reset that before calling. Opening needs no result; saving
// and comparing do.
void ScanFileCommands::updateEnabled()
{
    const bool idle = !m_appData.scanInProgress() && !m_reading;
    const bool haveResult = m_scans.folder() != nullptr;
    m_open->setEnabled(idle);
    m_save->setEnabled(idle && haveResult);
    m_compare->setEnabled(idle && haveResult);
}

// The content's own title is what its main window takes on when it is made.
void ScanFileCommands::setTitle(const QString& title)
{
    m_host->setWindowTitle(title);
    // A host that is its own window has its title set already. Otherwise the enclosing window is
    // updated too, as it took the title over only once.
    if (m_host->window() != m_host)
        m_host->window()->setWindowTitle(title);
}

// For an opened file this is the root recorded in it, otherwise the controller's folder.
std::string ScanFileCommands::rootPath() const
{
    return m_opened ? m_openedRoot : m_scans.folderPath();
}
