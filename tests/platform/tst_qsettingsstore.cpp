// SPDX-License-Identifier: GPL-3.0-or-later
#include "QSettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Standard error of this process, caught in a file while the object lives.
class CapturedStderr
{
public:
    // The duplicate keeps the real standard error reachable while descriptor 2 points at the file.
    CapturedStderr() : m_saved(::dup(STDERR_FILENO))
    {
        m_file.open();
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    // Covers a test that leaves early on a failed check, before it has called text().
    ~CapturedStderr() { restore(); }
    Q_DISABLE_COPY_MOVE(CapturedStderr)

    QString text()
    {
        // Ends the capture first, so later messages of the test go to the real standard error
        // again. The caught text stays in the file, and a second call returns the same.
        restore();
        // Both descriptors share one file offset, which the writes have moved to the end.
        m_file.seek(0);
        return QString::fromUtf8(m_file.readAll());
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        // Makes a second restore() do nothing. Without it the destructor would close a descriptor
        // number that may belong to another file by then.
        m_saved = -1;
    }

    QTemporaryFile m_file;
    // Descriptor of the real standard error, or -1 once it has been put back.
    int m_saved;
};

} // namespace

// Runs against a private configuration folder: XDG_CONFIG_HOME is set before the first
// settings access of the process, which is when QSettings takes its paths.
class TestQSettingsStore : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_config;
    // Not reset by cleanup(), so the times keep growing over the whole run: the third hand-written
    // file is stamped three seconds ahead of the clock.
    int m_edits = 0;

    QString folderPath() const { return m_config.filePath(QStringLiteral("Dunmarrow")); }
    QString filePath() const { return folderPath() + QStringLiteral("/Dunmarrow.conf"); }

    // Writes the file as a person (or a broken disk) would. Each edit gets its own
    // modification time, so the settings cache never mistakes it for the previous one.
    void writeByHand(const QByteArray& content)
    {
        QDir().mkpath(folderPath());
        QFile file(filePath());
        // A failed QVERIFY returns from this helper only; the calling test goes on.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        QVERIFY(file.flush()); // before the time is set, or the write would reset it
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(++m_edits),
                                 QFileDevice::FileModificationTime));
    }

private slots:
    // Qt Test runs this once before the test functions, so the variable is set before a store
    // exists.
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }
    void cleanup()
    {
        QDir(folderPath()).removeRecursively();
        // failedWriteIsReported() puts a plain file at the folder's path. If it stops early,
        // removeRecursively() does not delete that file, and the next test could not make its
        // folder.
        QFile::remove(folderPath());
    }

    void missingValuesReadAsDefaults()
    {
        const QSettingsStore store;
        QCOMPARE(store.flag(QStringLiteral("showVolumesPanel"), true), true);
        QCOMPARE(store.flag(QStringLiteral("showPercentFull"), false), false);
        // A missing byte value is std::nullopt, which a caller can tell from a stored empty array.
        QCOMPARE(store.bytes(QStringLiteral("savedFolderBookmark")), std::nullopt);
    }

    void valuesSurviveARestart()
    {
        // Mixes a NUL, a byte that is not UTF-8, line ends and characters with a meaning in INI
        // files, then text that looks like the notation QSettings uses for byte arrays. The _ba
        // literal keeps the leading NUL, where a plain C string would end.
        const QByteArray awkward = "\0\x01\xff\r\n=[]@ByteArray(x)"_ba;
        {
            // The inner scope destroys the first store before the second one reads, which stands
            // in for the restart.
            QSettingsStore store;
            store.setFlag(QStringLiteral("showVolumesPanel"), false);
            store.setFlag(QStringLiteral("showPercentFull"), true);
            store.setBytes(QStringLiteral("savedFolderBookmark"), awkward);
            QCOMPARE(store.lastWriteError(), QString());
        }
        QVERIFY(QFile::exists(filePath()));
        const QSettingsStore store;
        // The defaults are the opposite of what was stored, so a value that was lost cannot pass
        // by falling back to its default.
        QCOMPARE(store.flag(QStringLiteral("showVolumesPanel"), true), false);
        QCOMPARE(store.flag(QStringLiteral("showPercentFull"), false), true);
        QCOMPARE(store.bytes(QStringLiteral("savedFolderBookmark")), awkward);
        // The file was replaced whole: no temporary file is left beside it.
        QCOMPARE(QDir(folderPath()).entryList(QDir::Files), {QStringLiteral("Dunmarrow.conf")});
    }

    void handWrittenFlags_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("expected"); // 1 true, 0 false, -1 the default
        const std::pair<const char*, int> rows[] = {
            {"true", 1}, {"false", 0}, {"TRUE", 1},   {"False", 0},  {"1", 1},
            {"0", 0},    {"yes", 1},   {"no", 0},     {"on", 1},     {"off", 0},
            {"", -1},    {"2", -1},    {"maybe", -1}, {"truth", -1}, {"@Invalid()", -1},
        };
        for (const auto& [text, expected] : rows)
            QTest::newRow(*text ? text : "empty") << QByteArray(text) << expected;
    }
    void handWrittenFlags()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, expected);
        writeByHand("[General]\nshowPercentFull=" + text + "\n");
        const QSettingsStore store;
        // Trying both defaults separates a parsed value from a fallback: "yes" must give true
        // twice, while "2" must give true and then false.
        for (const bool defaultValue : {true, false})
            QCOMPARE(store.flag(QStringLiteral("showPercentFull"), defaultValue),
                     expected < 0 ? defaultValue : expected == 1);
    }

    void damagedFileReadsAsDefaultsAndIsReplaced()
    {
        // The readable line showVolumesPanel=false sits amid the damage and must not be used: the
        // flag has to come back as its default, true.
        writeByHand("\0\xff[[[garbage\nshowVolumesPanel=false\n\xfe\xfd=\n[General\nx"_ba);
        QSettingsStore store;
        QCOMPARE(store.flag(QStringLiteral("showVolumesPanel"), true), true);
        QCOMPARE(store.bytes(QStringLiteral("savedFolderBookmark")), std::nullopt);

        // The damage must not stop a later write, and the same store must then read the new value.
        store.setFlag(QStringLiteral("showPercentFull"), false);
        QCOMPARE(store.lastWriteError(), QString());
        QCOMPARE(store.flag(QStringLiteral("showPercentFull"), true), false);
    }

    void damagedFileIsReportedOnceAndKept()
    {
        const QByteArray damaged = "\x93\x01\xc3(random\xff bytes\n"_ba;
        writeByHand(damaged);
        // Starts before the store is made, so a message from its constructor would be caught as
        // well.
        CapturedStderr err;
        QSettingsStore store;
        (void)store.flag(QStringLiteral("showVolumesPanel"), true);
        (void)store.bytes(QStringLiteral("savedFolderBookmark"));
        const QString said = err.text();
        // Two reads of the damaged file, one line of output.
        QCOMPARE(said.count(u'\n'), 1);
        QVERIFY2(said.contains(filePath() + " could not be read; the default settings are used"),
                 qPrintable(said));
        // Writing replaces the damaged file, so its old bytes must first have gone to the .damaged
        // copy, unchanged.
        store.setFlag(QStringLiteral("showPercentFull"), true);
        QFile copy(filePath() + QStringLiteral(".damaged"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), damaged);
        QCOMPARE(store.flag(QStringLiteral("showPercentFull"), false), true);
    }

    // Opening a FIFO for reading normally waits for a writer, and none comes here. A store that
    // just opened the path would hang the test, so it has to look at the file type first.
    void fifoInPlaceOfTheFileDoesNotBlock()
    {
        QDir().mkpath(folderPath());
        QCOMPARE(::mkfifo(QFile::encodeName(filePath()).constData(), 0600), 0);
        CapturedStderr err;
        QSettingsStore store;
        QCOMPARE(store.flag(QStringLiteral("showVolumesPanel"), true), true);
        QVERIFY(err.text().contains("is not a regular file"));
        store.setFlag(QStringLiteral("showVolumesPanel"), false);
        // The write has put a regular file where the FIFO was.
        QVERIFY(QFileInfo(filePath()).isFile());
        QCOMPARE(store.flag(QStringLiteral("showVolumesPanel"), true), false);
    }

    void failedWriteIsReported()
    {
        writeByHand({});
        QVERIFY(QDir(folderPath()).removeRecursively());
        QFile blocker(folderPath()); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        QSettingsStore store;
        store.setFlag(QStringLiteral("showPercentFull"), false);
        QVERIFY(store.lastWriteError().contains(filePath()));

        QVERIFY(QFile::remove(folderPath()));
        // Writes the same value again once the way is clear. The store must make the folder
        // itself, and success must clear the error of the earlier attempt.
        store.setFlag(QStringLiteral("showPercentFull"), false);
        QCOMPARE(store.lastWriteError(), QString());
    }
};

QTEST_GUILESS_MAIN(TestQSettingsStore)
#include "tst_qsettingsstore.moc"
