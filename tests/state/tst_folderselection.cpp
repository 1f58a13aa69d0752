// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackgroundWork.h"
#include "CapturedStdout.h"
#include "ChildTestRun.h"
#include "FakeScans.h"
#include "FolderReference.h"
#include "FolderSelection.h"
#include "MemorySettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <sys/stat.h>

namespace {

const QString kBookmarkKey = QStringLiteral("savedFolderBookmark");

// Gives the scripted answers in turn; cancels once they run out.
class FakePicker final : public FolderPicker
{
public:
    std::optional<QUrl> chooseFolder() override
    {
        // Counted before the empty check, so an opening that ends in a cancel counts too; the
        // loading tests script no answers and still expect 1.
        ++opened;
        if (answers.empty())
            return std::nullopt;
        const std::optional<QUrl> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // An element may itself be nullopt, which scripts a cancel ahead of later answers.
    std::deque<std::optional<QUrl>> answers;
    int opened = 0;
};

// Everything a main window hands to its folder selection, with a real scan control over
// a fake scanner.
struct Window
{
    // Members are built from top to bottom, so each must stay below those its initialiser uses;
    // selection comes last and is destroyed first.
    AppData appData;
    FakeScans scans;
    ScanController control{appData, scans.function()};
    MemorySettingsStore settings;
    FakePicker picker;
    FolderSelection selection{appData, control, settings, picker};
};

// Gives a path in the byte form that the scan script, the folder reference and the printed lines
// are compared in.
QByteArray pathBytes(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace

class TestFolderSelection : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_folder;

    // Builds the expected line breaks: 60 bytes encode to 80 characters, giving a line of 64, a CR
    // LF and a line of 16. Nothing follows the last line, and empty input gives empty text.
    static QByteArray base64Lines(const QByteArray& bytes)
    {
        QByteArrayList lines;
        const QByteArray text = bytes.toBase64();
        for (qsizetype at = 0; at < text.size(); at += 64)
            lines << text.mid(at, 64);
        return lines.join("\r\n");
    }

private slots:
    void init()
    {
        // The space in the name makes a percent-encoded path show up as a mismatch wherever a
        // plain path is expected.
        m_folder = m_root.filePath(QStringLiteral("chosen folder"));
        QVERIFY(QDir().mkpath(m_folder));
    }
    void cleanup()
    {
        QDir(m_folder).removeRecursively();
        // Polls while processing events, so results queued for this thread can be delivered before
        // the next test starts.
        QTRY_COMPARE(BackgroundWork::running(), 0);
    }

    // A confirmed choice empties the result, stores the reference, selects and scans.
    void choosingAFolder()
    {
        Window window;
        window.scans.script(pathBytes(m_folder).toStdString(), 1, false, FakeScans::Quiet);
        // Set before the signals are connected, so this change stays out of the order log and
        // there is a result for the choice to clear.
        window.control.setFolder(FakeScans::treeOfSize("/old", 1), "/old");
        window.picker.answers.push_back(QUrl::fromLocalFile(m_folder));
        QStringList order;
        connect(&window.control, &ScanController::folderChanged, &window.control,
                [&] { order << "cleared"; });
        connect(&window.appData, &AppData::selectedDirectoryChanged, &window.control,
                [&] { order << "selected"; });
        CapturedStdout out;

        window.selection.selectFolder();

        const std::optional<QByteArray> stored = window.settings.bytes(kBookmarkKey);
        QVERIFY(stored.has_value());
        // Compared as raw bytes because the Base64 lines are parted by CR LF while the messages
        // end in a bare LF.
        QCOMPARE(out.bytes(), "Bookmark data: " + base64Lines(*stored) + "\nBookmark saved for " +
                                  pathBytes(m_folder) + "\n");
        // Reads the path back out of the stored bytes, which proves that the saved reference can
        // be resolved and not merely that something was written.
        QCOMPARE(resolveFolderReference(*stored).path, pathBytes(m_folder).toStdString());
        QCOMPARE(order.first(), QStringLiteral("cleared"));
        QVERIFY(order.contains(QStringLiteral("selected")));
        // Must come before the QTRY_COMPARE below, which processes events and could let the new
        // scan's result arrive.
        QVERIFY(window.control.folder() == nullptr);
        QCOMPARE(window.appData.selectedDirectory(), QUrl::fromLocalFile(m_folder));
        QTRY_COMPARE(window.scans.requested(), QStringList{m_folder});
    }

    void base64IsBrokenIntoLinesOf64()
    {
        Window window;
        window.scans.script(pathBytes(m_folder).toStdString(), 1, false, FakeScans::Quiet);
        CapturedStdout out;
        window.selection.chooseFolder(QUrl::fromLocalFile(m_folder));
        const QByteArray printed = out.bytes();
        // The label is 15 characters long. If it were missing, indexOf would give -1 and start
        // would be 14, so the check for exactly 15 also proves that the output begins with the
        // label.
        const qsizetype start = printed.indexOf("Bookmark data: ") + 15;
        const qsizetype end = printed.indexOf("\nBookmark saved for ");
        QVERIFY(start == 15 && end > start);
        // Splitting at LF leaves the CR on every line but the last, hence 65 bytes for a full line
        // and at most 64 for the final one.
        const QByteArrayList lines = printed.mid(start, end - start).split('\n');
        QVERIFY(lines.size() > 1); // the reference holds the long path and a handle
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const bool last = i + 1 == lines.size();
            QVERIFY2(last ? lines[i].size() <= 64
                          : lines[i].size() == 65 && lines[i].endsWith('\r'),
                     lines[i].constData());
        }
    }

    void cancellingThePanelChangesNothing()
    {
        Window window;
        // Kept so that the later check can compare pointers: the very same result must remain, not
        // an equal one.
        const ScanController::Result previous = FakeScans::treeOfSize("/old", 1);
        window.control.setFolder(previous, "/old");
        CapturedStdout out;
        window.selection.selectFolder();
        QCOMPARE(window.picker.opened, 1);
        QVERIFY(out.bytes().isEmpty());
        QVERIFY(window.control.folder() == previous);
        QVERIFY(!window.settings.contains(kBookmarkKey));
        QCOMPARE(window.appData.selectedDirectory(), QUrl(QStringLiteral("file:///")));
        QVERIFY(window.scans.requested().isEmpty());
    }

    // The earlier reference stays; the choice still takes effect and is scanned.
    void referenceCannotBeMade()
    {
        Window window;
        window.settings.setBytes(kBookmarkKey, "earlier");
        const QString missing = m_root.filePath(QStringLiteral("missing"));
        // A size of -1 scripts a scan that ends without a result.
        window.scans.script(pathBytes(missing).toStdString(), -1, false, FakeScans::Quiet);
        CapturedStdout out;
        window.selection.chooseFolder(QUrl::fromLocalFile(missing));
        QCOMPARE(out.lines(), QStringList{"Failed to create bookmark for file://" + missing +
                                          ": Cannot read the folder \"" + missing +
                                          "\": No such file or directory."});
        QCOMPARE(window.settings.bytes(kBookmarkKey), QByteArray("earlier"));
        QCOMPARE(window.appData.selectedDirectory(), QUrl::fromLocalFile(missing));
        QTRY_COMPARE(window.scans.requested(), QStringList{missing});
    }

    // A reference that never reached the disk is not reported as saved.
    void referenceCannotBeStored()
    {
        Window window;
        window.settings.setWriteError(QStringLiteral("Cannot write /ro/Dunmarrow.conf"));
        CapturedStdout out;
        // Calls the saving step alone, so no selection or scan takes part.
        window.selection.saveBookmark(QUrl::fromLocalFile(m_folder));
        const QByteArray printed = out.bytes();
        QVERIFY(printed.startsWith("Bookmark data: "));
        QVERIFY(printed.endsWith("\nFailed to save bookmark for " + pathBytes(m_folder) +
                                 ": Cannot write /ro/Dunmarrow.conf\n"));
        QVERIFY(!printed.contains("Bookmark saved for"));
    }

    // What loadSavedFolder finds under "savedFolderBookmark", and what it then does. In
    // `lines`, %1 stands for the folder's path.
    void loadingTheSavedFolder_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("panelOpens");
        QTest::addColumn<bool>("restored");
        // Expected whenever stored bytes exist, even damaged ones; the "none" row therefore
        // expects no output at all.
        const QString loading = QStringLiteral("Load Saved Folder, entering do");
        QTest::newRow("valid") << "valid"
                               << QStringList{loading, "URL: %1",
                                              "If statement for security scope passed", "%1"}
                               << false << true;
        QTest::newRow("none") << "none" << QStringList() << true << false;
        QTest::newRow("folder deleted")
            << "deleted"
            << QStringList{loading,
                           "Failed to resolve bookmark: The folder \"%1\" no longer exists."}
            << true << false;
        // The path still resolves, so the URL line is printed, but the directory there is not the
        // one the reference was made for.
        QTest::newRow("folder replaced")
            << "replaced"
            << QStringList{loading, "URL: %1",
                           "Bookmark is stale. User needs to re-select the folder."}
            << true << false;
        QTest::newRow("damaged bytes")
            << "damaged"
            << QStringList{loading, "Failed to resolve bookmark: The folder reference is "
                                    "damaged."}
            << true << false;
        QTest::newRow("future format")
            << "future"
            << QStringList{loading, "Failed to resolve bookmark: The folder reference was "
                                    "made by a newer version of Dunmarrow (format 9; this "
                                    "version reads format 1)."}
            << true << false;
    }
    void loadingTheSavedFolder()
    {
        QFETCH(QString, situation);
        QFETCH(QStringList, lines);
        QFETCH(bool, panelOpens);
        QFETCH(bool, restored);
        Window window;
        // Made while the folder still exists, since the rows below may remove it and a missing
        // folder yields no reference.
        QByteArray bytes = createFolderReference(pathBytes(m_folder).toStdString()).bytes;
        // Flipping the lowest bit changes the last byte whatever its value, for example 0x41 to
        // 0x40, and keeps the length.
        if (situation == u"damaged")
            bytes.back() = char(bytes.back() ^ 1);
        // The byte at index 4 carries the format number, which the expected message repeats as 9.
        if (situation == u"future")
            bytes[4] = 9;
        if (situation == u"deleted" || situation == u"replaced")
            QVERIFY(QDir().rmdir(m_folder));
        // Same path, new directory: only what the reference holds besides the path can tell the
        // two apart.
        if (situation == u"replaced")
            QVERIFY(QDir().mkdir(m_folder));
        if (situation != u"none")
            window.settings.setBytes(kBookmarkKey, bytes);
        CapturedStdout out;

        window.selection.loadSavedFolder();

        for (QString& line : lines)
            line.replace(QStringLiteral("%1"), m_folder);
        QCOMPARE(out.lines(), lines);
        QCOMPARE(window.picker.opened, panelOpens ? 1 : 0);
        const QUrl expected = restored ? QUrl::fromLocalFile(m_folder) : QUrl("file:///");
        QCOMPARE(window.appData.selectedDirectory(), expected);
        QCOMPARE(window.appData.currentDirectory(), expected);
        QVERIFY(window.scans.requested().isEmpty()); // a restored folder waits for "Begin"
        if (situation != u"none") // failures leave the stored bytes for the next launch
            QCOMPARE(window.settings.bytes(kBookmarkKey), bytes);
    }

    // The folder still exists but may no longer be listed or entered. Run as an
    // unprivileged user, since root may enter anything.
    void folderNoLongerAccessible_data()
    {
        QTest::addColumn<int>("mode");
        // Modes are octal: 0300 lets the owner enter but not list, and 0600 lets the owner list
        // but not enter.
        QTest::newRow("no permissions") << 0;
        QTest::newRow("not listable") << 0300;
        QTest::newRow("not enterable") << 0600;
    }
    void folderNoLongerAccessible()
    {
        RUN_AS_UNPRIVILEGED_CHILD();
        QFETCH(int, mode);
        Window window;
        // The reference has to be made before chmod takes the access away.
        window.settings.setBytes(kBookmarkKey,
                                 createFolderReference(pathBytes(m_folder).toStdString()).bytes);
        QCOMPARE(::chmod(pathBytes(m_folder).constData(), mode_t(mode)), 0);
        CapturedStdout out;
        window.selection.loadSavedFolder();
        ::chmod(pathBytes(m_folder).constData(), 0700);
        // Compared only after the mode is back at 0700, because a failing QCOMPARE returns at once
        // and would leave cleanup with a folder it cannot read.
        QCOMPARE(out.lines(), (QStringList{"Load Saved Folder, entering do", "URL: " + m_folder,
                                           "Failed to access folder: " + m_folder}));
        // Unlike a deleted, replaced or damaged reference, lost access does not open the panel.
        QCOMPARE(window.picker.opened, 0);
        QCOMPARE(window.appData.selectedDirectory(), QUrl(QStringLiteral("file:///")));
    }
};

// Supplies a main with an event loop but no GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(TestFolderSelection)
#include "tst_folderselection.moc"
