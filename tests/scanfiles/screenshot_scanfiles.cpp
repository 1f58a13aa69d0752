// SPDX-License-Identifier: GPL-3.0-or-later
// Renders a main window showing two opened scan files together, the File menu, and the
// list of changes after a comparison:   screenshot_scanfiles OUTPUT_FOLDER
#include "ContentHarness.h"
#include "FolderView.h"
#include "MainWindow.h"
#include "ResultFaceView.h"
#include "ScanFileCommands.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Returns the full path even when the file could not be opened, so a failed write only shows up
// later, when that path is read. The file is closed by the time the caller gets the path.
QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& json)
{
    QFile file(dir.filePath(QString::fromLatin1(name)));
    if (file.open(QIODevice::WriteOnly))
        file.write(json);
    return file.fileName();
}

// Builds an export in which a folder is an array whose first element describes the folder itself.
// `root` goes into the JSON unescaped, so it must hold no quote or backslash. app.log gets a third
// of `logs` by integer division: 14000000000 gives 4666666666.
QByteArray server(const char* root, qint64 logs, qint64 cache)
{
    return "[1,2,{\"progname\":\"dunmarrow-scan\",\"timestamp\":1797400000},\n[{\"name\":\"" +
           QByteArray(root) +
           "\"},[{\"name\":\"var\"},[{\"name\":\"log\"},{\"name\":\"syslog\","
           "\"asize\":" +
           QByteArray::number(logs) +
           "},{\"name\":\"app.log\",\"asize\":" + QByteArray::number(logs / 3) +
           "}],[{\"name\":\"cache\"},{\"name\":\"apt.bin\","
           "\"asize\":" +
           QByteArray::number(cache) +
           "}]],[{\"name\":\"home\"},"
           "{\"name\":\"backup.tar\",\"asize\":52000000000}]]]";
}

bool save(QWidget& widget, const QString& folder, const char* name)
{
    // Lets pending show, layout and paint events run first, so the grab sees the widget's current
    // state.
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    if (!widget.grab().save(path))
        return false;
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Checked after QApplication has removed the options it knows, such as -platform, from argc.
    if (argc != 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir files;
    ContentHarness harness;
    WindowState* state = harness.windowState().release();
    auto* view = new ContentView(harness.appData, *state, harness.services());
    // The view refers to `state`, released from its smart pointer above; as its parent, the view
    // now also deletes it.
    state->setParent(view);
    QString changes;
    ScanFileDialogs dialogs;
    dialogs.showError = [](QWidget*, const QString&, const QString& text) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    };
    dialogs.showChanges = [&](QWidget*, const QString& summary, const QString& details) {
        changes = summary + "\n\n" + details;
    };
    auto* commands = new ScanFileCommands(harness.appData, view->scanControl(), view, dialogs);
    MainWindow window(view, ShellCommands{});
    window.resize(900, 700);
    // Files are read off the GUI thread; each step waits for its read.
    const auto waited = [commands](bool started) {
        // The argument is evaluated before this spy exists, so the read has already begun; this
        // relies on readFinished arriving only while wait() runs the event loop. A read not
        // started, a timeout and a false first argument all give false.
        QSignalSpy read(commands, &ScanFileCommands::readFinished);
        return started && read.wait(60000) && read.first().at(0).toBool();
    };
    if (!waited(commands->openFiles(
            {writeFile(files, "web1.json", server("/", 9'000'000'000, 4'000'000'000)),
             writeFile(files, "db1.json", server("/", 3'000'000'000, 800'000'000))})))
        return 1;
    window.show();
    QSignalSpy answered(view->resultFace().informationPanel() ? &view->resultFace()
                                                              : &view->resultFace(),
                        &ResultFaceView::queriesAnswered);
    // The result is ignored: after two seconds the picture is taken anyway.
    answered.wait(2000);
    view->resultFace().folderView()->expandToDepth(1);
    bool ok = save(window, out, "scanfiles-two-machines.png");
    QMenu* file = window.menuBar()->actions().first()->menu();
    // popup() returns at once, where exec() would block before the grab.
    file->popup(window.mapToGlobal(QPoint(0, 0)));
    // save() stands left of `ok`, so it runs even after an earlier failure.
    ok = save(*file, out, "scanfiles-file-menu.png") && ok;
    file->hide();
    // Against last week's file, logs grow from 9 to 14 GB, the cache shrinks from 4 to 1 GB and
    // home stays equal.
    ok = waited(commands->openFiles(
             {writeFile(files, "web1-today.json", server("/", 14'000'000'000, 1'000'000'000))})) &&
         ok;
    ok = waited(commands->compareWith(
             writeFile(files, "web1-last-week.json", server("/", 9'000'000'000, 4'000'000'000)))) &&
         ok;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Changes"),
                    changes.section('\n', 0, 0), QMessageBox::Ok);
    box.setDetailedText(changes.section('\n', 2));
    box.setInformativeText(changes.section('\n', 2));
    box.show();
    ok = save(box, out, "scanfiles-changes.png") && ok;
    return ok ? 0 : 1;
}
