// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppData.h"
#include "CommandLine.h"
#include "FileUrl.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void folderArgument_data();
    void folderArgument();
    void noArgumentMeansNoFolder();
    void secondFolderIsRefused();
    void folderNotInUtf8KeepsItsBytes();
    void textOnlyRequests_data();
    void textOnlyRequests();

private:
    QTemporaryDir m_dir;
};

// Builds the folder tree once for all tests. The current directory moves into it so that relative
// arguments such as "photos/2024" resolve there.
void TestCommandLine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("photos/2024")));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("with space")));
    QFile file(m_dir.filePath(QStringLiteral("notes.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // `QFile::link` takes the target first and the name of the link second.
    QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("photos")),
                        m_dir.filePath(QStringLiteral("link"))));
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void TestCommandLine::folderArgument_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expectedPath"); // empty: refused
    // The temporary directory may itself lie behind a symbolic link. Relative arguments are
    // resolved from the current directory, whose reported path has such links resolved, so the
    // expected paths start from the canonical form.
    const QString root = QDir(m_dir.path()).canonicalPath();
    QTest::newRow("absolute") << root + "/photos" << root + "/photos";
    QTest::newRow("relative") << "photos/2024" << root + "/photos/2024";
    QTest::newRow("trailing slash") << "photos/" << root + "/photos";
    QTest::newRow("dot dot") << "photos/2024/.." << root + "/photos";
    QTest::newRow("space in name") << "with space" << root + "/with space";
    // The path is made absolute but the link is not followed: the result is root + "/link", not
    // root + "/photos".
    QTest::newRow("link kept as given") << "link" << root + "/link";
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("a file") << "notes.txt"
                            << "";
    QTest::newRow("missing") << "nowhere"
                             << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestCommandLine::folderArgument()
{
    QFETCH(QString, argument);
    QFETCH(QString, expectedPath);
    const CommandLineRequest request = parseCommandLine({QStringLiteral("dunmarrow"), argument});
    // A refused argument must give no folder and a one-line problem that starts with the program
    // name and quotes the argument, for example: dunmarrow: ... "nowhere". The message for the
    // window has to name the argument as well.
    if (expectedPath.isEmpty()) {
        QVERIFY(!request.folder);
        QVERIFY(request.problem.startsWith(QStringLiteral("dunmarrow: ")));
        QVERIFY(request.problem.contains(u'"' + argument + u'"'));
        QVERIFY(!request.problem.contains(u'\n'));
        QVERIFY(request.missingFolderMessage.contains(argument));
    } else {
        QVERIFY(request.folder);
        QCOMPARE(*request.folder, QUrl::fromLocalFile(expectedPath));
        QVERIFY(request.problem.isEmpty());
    }
}

void TestCommandLine::noArgumentMeansNoFolder()
{
    const CommandLineRequest request = parseCommandLine({QStringLiteral("dunmarrow")});
    QVERIFY(!request.folder);
    QVERIFY(request.problem.isEmpty());
}

// A file name on Linux is a string of bytes and need not be valid text. The raw bytes are passed
// beside the decoded arguments, because decoding as UTF-8 replaces invalid bytes and the folder
// could not be found again from the result.
void TestCommandLine::folderNotInUtf8KeepsItsBytes()
{
    // In UTF-8, 0xe9 opens a three-byte sequence, but a space follows it; 0xff never occurs at
    // all.
    const QByteArray name = "caf\xe9 \xff"; // Latin-1, not UTF-8
    const QByteArray root = QFile::encodeName(QDir(m_dir.path()).canonicalPath());
    // The folder is made through the system call so that the name reaches the disk byte for byte,
    // without passing through a QString.
    QVERIFY(::mkdir((root + '/' + name).constData(), 0700) == 0);
    const CommandLineRequest request = parseCommandLine(
        {QStringLiteral("dunmarrow"), QString::fromLocal8Bit(name)}, {"dunmarrow", name});
    QVERIFY2(request.folder, qPrintable(request.problem));
    QCOMPARE(QByteArray::fromStdString(pathFromFileUrl(*request.folder)), root + '/' + name);
    // Converting the URL to a path and back must give the same URL, so nothing is lost in either
    // direction.
    QCOMPARE(fileUrlFromPath(pathFromFileUrl(*request.folder)), *request.folder);
}

// Both folders exist, so the refusal can only come from there being two of them. The first one is
// not quietly used.
void TestCommandLine::secondFolderIsRefused()
{
    const CommandLineRequest request = parseCommandLine(
        {QStringLiteral("dunmarrow"), QStringLiteral("photos"), QStringLiteral("with space")});
    QVERIFY(!request.folder);
    QVERIFY(!request.problem.isEmpty());
}

// Covers which argument lists ask for nothing but printed text. An option counts even after a
// folder, but not after "--", where "-v" is an ordinary folder name.
void TestCommandLine::textOnlyRequests_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("textOnly");
    QTest::newRow("nothing") << QStringList{"dunmarrow"} << false;
    QTest::newRow("folder") << QStringList{"dunmarrow", "photos"} << false;
    QTest::newRow("--help") << QStringList{"dunmarrow", "--help"} << true;
    QTest::newRow("-h") << QStringList{"dunmarrow", "-h"} << true;
    QTest::newRow("--version after folder")
        << QStringList{"dunmarrow", "photos", "--version"} << true;
    QTest::newRow("-v") << QStringList{"dunmarrow", "-v"} << true;
    QTest::newRow("folder named -v") << QStringList{"dunmarrow", "--", "-v"} << false;
    // The first entry is the program's own name and must not be read as an option.
    QTest::newRow("program named --help") << QStringList{"--help"} << false;
}

void TestCommandLine::textOnlyRequests()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, textOnly);
    QCOMPARE(asksOnlyForText(arguments), textOnly);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
