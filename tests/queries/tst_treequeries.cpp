// SPDX-License-Identifier: GPL-3.0-or-later
// The panels' figures over a real folder, each checked against find(1) counting the same
// folder on its own.
#include "CsvExport.h"
#include "FolderScanner.h"
#include "TreeQueries.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/time.h>

namespace {

// A file to create, its path relative to the temporary folder.
struct Sample
{
    const char* path;
    int bytes;
    const char* modified; // noon UTC of this day
};

// Distinct sizes, so "largest" has one answer.
constexpr Sample kSamples[] = {
    {"a/big.iso", 5000, "2019-03-01"},        {"a/b/photo.JPG", 3000, "2024-11-15"},
    {"a/b/notes.txt", 200, "2026-12-07"},     {"a/b/todo.txt", 230, "2026-06-30"},
    {"c/libz.so.1.2", 1500, "2021-07-07"},    {"c/.bashrc", 100, "2023-02-02"},
    {"c/archive.tar.gz", 2500, "2025-12-31"}, {"c/Notes-old.TXT", 90, "2018-01-01"},
    {"c/deep/x/y/readme", 70, "2026-01-15"},
};
// Fixed, so that the bars of ageHistogram() do not shift with the day the test runs. It lies after
// the date of every sample.
const QDate kToday(2026, 12, 17);

} // namespace

// initTestCase() writes and scans the sample folder once. The tests then query that one tree and
// run find over the same folder, so none of them may change the files.
class TestTreeQueries : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Node indexes passed to namesOf() must come from queries on this tree.
    std::shared_ptr<const FolderTree> m_tree;

    // Runs find in the sample folder, in UTC; its output's lines.
    QStringList find(const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // find reads the dates of -newermt and prints %T in its local zone. With UTC they agree
        // with the sample times whatever zone the machine is in.
        environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_dir.path());
        process.start(QStringLiteral("find"), QStringList{QStringLiteral(".")} + arguments);
        process.waitForFinished(-1);
        return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

    // Total bytes and count of the files find lists with `arguments`.
    std::pair<std::int64_t, std::uint64_t> findTotal(const QStringList& arguments) const
    {
        std::int64_t bytes = 0;
        // find evaluates its arguments from left to right, so -printf stands last and prints just
        // the files that passed the tests before it. One line for each file makes the line count
        // the file count.
        const QStringList sizes =
            find(QStringList{"-type", "f"} + arguments + QStringList{"-printf", "%s\n"});
        for (const QString& size : sizes)
            bytes += size.toLongLong();
        return {bytes, std::uint64_t(sizes.size())};
    }

    QStringList namesOf(const std::vector<std::uint32_t>& nodes) const
    {
        QStringList names;
        for (const std::uint32_t node : nodes)
            names.append(FolderItem(m_tree.get(), node).name());
        return names;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // An empty folder is an entry of the tree with a day of its own, but adds nothing to the
        // file totals.
        QVERIFY(QDir(m_dir.path()).mkpath("d/empty"));
        for (const Sample& sample : kSamples) {
            const QString path = m_dir.filePath(QString::fromUtf8(sample.path));
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(sample.bytes, 'x'));
            // Closed before the time is set: bytes still in the buffer would be written later and
            // move the modification time to now.
            file.close();
            const QDateTime noon(
                QDate::fromString(QString::fromLatin1(sample.modified), Qt::ISODate), QTime(12, 0),
                Qt::UTC);
            // utimes() takes the access time first and the modification time second.
            const timeval times[2] = {{noon.toSecsSinceEpoch(), 0}, {noon.toSecsSinceEpoch(), 0}};
            QCOMPARE(::utimes(QFile::encodeName(path).constData(), times), 0);
        }
        SilentScanObserver observer;
        // Scans last, when the files have their final sizes and times.
        m_tree = scanFolder(QFile::encodeName(m_dir.path()).toStdString(), observer);
        QVERIFY(m_tree);
    }

    void keepsTheDayOfEveryEntry()
    {
        // %P is the path below the starting folder, which can be followed name by name from the
        // root of the tree.
        const QStringList found = find({"-printf", "%P\t%TY-%Tm-%Td\n"});
        QCOMPARE(std::size_t(found.size()), m_tree->nodeCount()); // find lists the root as ""
        for (const QString& line : found) {
            const QStringList parts = line.split(u'\t');
            FolderItem at = m_tree->root();
            for (const QString& name : parts[0].split(u'/', Qt::SkipEmptyParts))
                for (const FolderItem& child : at.children())
                    if (child.name() == name)
                        at = child;
            // Days are counted from 1, so 1 is 1970-01-01 and a/big.iso, modified on 2019-03-01,
            // has 17957. Hence the 1 taken off before adding.
            QCOMPARE(QDate(1970, 1, 1).addDays(at.modifiedDay() - 1).toString(Qt::ISODate),
                     parts[1]);
        }
    }

    void largestFiles_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
        QTest::newRow("more than there are") << 100;
    }

    void largestFiles()
    {
        QFETCH(int, count);
        QStringList expected = find({"-type", "f", "-printf", "%s\t%f\n"});
        // Compares the sizes as numbers, since as text "90" would rank above "5000".
        std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
            return a.section(u'\t', 0, 0).toLongLong() > b.section(u'\t', 0, 0).toLongLong();
        });
        QStringList names;
        // mid() stops at the end of the list, so a count of 100 gives the nine files there are.
        for (const QString& line : expected.mid(0, count))
            names.append(line.section(u'\t', 1));
        // The leading :: is needed because the test function of the same name hides the query.
        QCOMPARE(namesOf(::largestFiles(*m_tree, m_tree->root().index(), std::size_t(count))),
                 names);
    }

    void typeTotals_data()
    {
        QTest::addColumn<QByteArray>("extension");
        QTest::addColumn<QStringList>("findArguments");
        QTest::newRow("txt, any case") << QByteArray("txt") << QStringList{"-iname", "*.txt"};
        // libz.so.1.2 belongs to "so": the version numbers behind it are not taken as the
        // extension.
        QTest::newRow("versioned library") << QByteArray("so") << QStringList{"-name", "*.so.*"};
        QTest::newRow("gz") << QByteArray("gz") << QStringList{"-name", "*.gz"};
        // A leading dot does not start an extension, so .bashrc counts here with readme: 170 bytes
        // in two files. The parentheses keep -o from splitting the line, as find binds its implied
        // "and" tighter; without them -type f would cover just the first half.
        QTest::newRow("none") << QByteArray()
                              << QStringList{"(", "-name", ".*", "-o", "!", "-name", "*.*", ")"};
    }

    void typeTotals()
    {
        QFETCH(QByteArray, extension);
        QFETCH(QStringList, findArguments);
        KindClassifier kinds;
        const TypeTotals totals = ::typeTotals(*m_tree, m_tree->root().index(), kinds);
        const auto [bytes, files] = findTotal(findArguments);
        const auto row =
            std::find_if(totals.extensions.begin(), totals.extensions.end(),
                         [&](const TypeTotal& total) { return total.extension == extension; });
        // Has to pass before row is dereferenced below.
        QVERIFY(row != totals.extensions.end());
        QCOMPARE(row->bytes, bytes);
        QCOMPARE(row->files, files);
        QCOMPARE(totals.bytes, findTotal({}).first);
        // The list behind a row must have as many files as the row says. The "none" row's null
        // extension equals an empty one in the search above, but is handed on here as an empty
        // array that is not null.
        const auto listed = filesOfType(*m_tree, m_tree->root().index(), kinds, row->kind,
                                        extension.isNull() ? QByteArray("") : extension, 100);
        QCOMPARE(listed.size(), std::size_t(files));
    }

    // The rows expect bars of one month within 2026 and of one year for 2019 and 2018. "from" is
    // the first day of a bar and "to" the first day after it.
    void ageHistogramAndFilter_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("this month") << "2026-12"
                                    << "2026-12-01"
                                    << "2027-01-01";
        QTest::newRow("a month") << "2026-06"
                                 << "2026-06-01"
                                 << "2026-07-01";
        QTest::newRow("january") << "2026-01"
                                 << "2026-01-01"
                                 << "2026-02-01";
        QTest::newRow("a year") << "2019"
                                << "2019-01-01"
                                << "2020-01-01";
        QTest::newRow("the oldest year") << "2018"
                                         << "2018-01-01"
                                         << "2019-01-01";
    }

    void ageHistogramAndFilter()
    {
        QFETCH(QString, label);
        QFETCH(QString, from);
        QFETCH(QString, to);
        const AgeHistogram histogram = ageHistogram(*m_tree, m_tree->root().index(), kToday);
        const auto bar = std::find_if(histogram.bars.begin(), histogram.bars.end(),
                                      [&](const AgeBar& at) { return at.label == label; });
        QVERIFY(bar != histogram.bars.end());
        // -newermt means modified after midnight of that day, and the negated one sets the upper
        // end. For 2026-12 this leaves notes.txt alone, with 200 bytes. Samples dated at noon stay
        // clear of the exact boundary.
        const auto [bytes, files] = findTotal({"-newermt", from, "!", "-newermt", to});
        QCOMPARE(bar->bytes, bytes);
        QCOMPARE(bar->files, files);
        // The bars run from new to old and end with the year of the oldest file.
        QCOMPARE(histogram.bars.back().label, QStringLiteral("2018"));
        // No file may be missing or counted twice: the bars and the bytes of unknown age must add
        // up to the 12690 bytes of the samples.
        std::int64_t all = histogram.unknownBytes;
        for (const AgeBar& each : histogram.bars)
            all += each.bytes;
        QCOMPARE(all, findTotal({}).first);
        // Older than the bar's start: what find sees as not newer than it.
        const auto older = filesOlderThan(*m_tree, m_tree->root().index(),
                                          dayOf(QDate::fromString(from, Qt::ISODate)), 100);
        // The starting day itself is not older. For 2018 both sides are 0, as Notes-old.TXT was
        // modified at noon on 2018-01-01.
        QCOMPARE(older.size(), std::size_t(findTotal({"!", "-newermt", from}).second));
    }

    void csvQuotesWhatItMust_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "a.flac"
                               << "a.flac";
        QTest::newRow("comma") << "a,b"
                               << "\"a,b\"";
        // A quote inside the field is doubled, and the field is then put in quotes.
        QTest::newRow("quote") << "say \"hi\""
                               << "\"say \"\"hi\"\"\"";
        QTest::newRow("line break") << "two\nlines"
                                    << "\"two\nlines\"";
        // An empty text stays empty and does not become a pair of quotes.
        QTest::newRow("empty") << ""
                               << "";
    }

    void csvQuotesWhatItMust()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(csvField(text), field);
    }

    void search_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("findName");
        // A pattern without wildcards may match anywhere in a name, so find gets it between
        // asterisks.
        QTest::newRow("substring, any case") << "notes"
                                             << "*notes*";
        // With wildcards the pattern has to match the whole name, so find gets it unchanged.
        QTest::newRow("glob") << "*.t?t"
                              << "*.t?t";
        // Matches the folder b along with big.iso, libz.so.1.2 and .bashrc.
        QTest::newRow("a folder too") << "b"
                                      << "*b*";
        QTest::newRow("nothing") << "zzz"
                                 << "*zzz*";
    }

    void search()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, findName);
        // -mindepth 1 leaves out the starting folder, which the search must not report either.
        QStringList expected = find({"-mindepth", "1", "-iname", findName, "-printf", "%f\n"});
        QStringList found = namesOf(searchNames(*m_tree, m_tree->root().index(), pattern, 100));
        // Both lists are sorted because find and the search may visit the entries in a different
        // order.
        expected.sort();
        found.sort();
        QCOMPARE(found, expected);
    }
};

QTEST_GUILESS_MAIN(TestTreeQueries)
#include "tst_treequeries.moc"
