// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormatBytes.h"
#include "ProgressLine.h"
#include "RecordingObserver.h"

#include <QElapsedTimer>
#include <QTest>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

// Everything readable on `fd` now (it is non-blocking).
std::string drain(int fd)
{
    std::string text;
    char buffer[4096];
    // An empty non-blocking descriptor makes read return -1, and a closed one 0, so either ends
    // the loop; a blocking descriptor would hang here. What is read is consumed, so callers must
    // keep it.
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(got));
    return text;
}

std::size_t occurrences(const std::string& text, const std::string& needle)
{
    std::size_t count = 0;
    // The search resumes one character after each match's start, so overlapping matches count too.
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + 1))
        ++count;
    return count;
}

// A terminal the test reads from: the line is written to `terminal`, read from `reader`.
struct PseudoTerminal
{
    PseudoTerminal()
    {
        // O_NONBLOCK is what lets drain return once the terminal has nothing more to show, and
        // O_NOCTTY keeps the test from gaining a controlling terminal. If a step fails, `terminal`
        // stays -1, which the test checks before use.
        reader = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (reader >= 0 && ::grantpt(reader) == 0 && ::unlockpt(reader) == 0)
            terminal = ::open(::ptsname(reader), O_RDWR | O_NOCTTY);
    }
    ~PseudoTerminal()
    {
        for (int fd : {terminal, reader})
            if (fd >= 0)
                ::close(fd);
    }
    // A copy would close the same descriptors a second time.
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int reader = -1;
    int terminal = -1;
};

// Takes what the terminal shows when the failure arrives.
class FailureWitness final : public RecordingObserver
{
public:
    // The descriptor is borrowed: PseudoTerminal closes it, so it must outlive this observer.
    explicit FailureWitness(int reader) : m_reader(reader) {}
    void failed(std::string_view line) override
    {
        // Draining comes first, so this holds just what was written before the failure was passed
        // on. Those bytes are gone from the terminal, and the test has to add them to its own
        // text.
        shownBefore = drain(m_reader);
        RecordingObserver::failed(line);
    }
    std::string shownBefore;

private:
    int m_reader;
};

} // namespace

// text checks the wording through progressLineText alone; the other tests wrap a recording
// observer in a ProgressLine and read what reached the descriptor.
class TestProgressLine : public QObject
{
    Q_OBJECT

private slots:
    void text_data()
    {
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QByteArray>("after");
        const QByteArray counters =
            "12345 entries, " + QByteArray::fromStdString(formatBytes(1500));
        const int width = int(counters.size());
        QTest::newRow("no folder yet") << QByteArray() << 0 << QByteArray();
        QTest::newRow("no limit") << QByteArray("/usr/share/doc") << 0
                                  << QByteArray("  /usr/share/doc");
        // Two spaces and the 14 characters of the folder make 16.
        QTest::newRow("exactly fits")
            << QByteArray("/usr/share/doc") << width + 16 << QByteArray("  /usr/share/doc");
        // Of 10 cells, two go to the spaces and one to the ellipsis, leaving the last 7
        // characters, "are/doc".
        QTest::newRow("cut from the start")
            << QByteArray("/usr/share/doc") << width + 10 << QByteArray("  \u2026are/doc");
        // The folder is 6 characters but 8 bytes. Two spaces, the ellipsis and "c/ä" fill the 6
        // cells; counting bytes would cut more, or split a character.
        QTest::newRow("multibyte names count as one cell")
            << QByteArray("/d\u00f6c/\u00e4") << width + 6 << QByteArray("  \u2026c/\u00e4");
        // After the two spaces one cell is left, enough for an ellipsis but no name, so the folder
        // is dropped whole.
        QTest::newRow("no room for the folder") << QByteArray("/usr") << width + 3 << QByteArray();
        QTest::newRow("control bytes escaped")
            << QByteArray("/a\nb\x1b") << 0 << QByteArray("  /a\\x0ab\\x1b");
    }
    void text()
    {
        QFETCH(QByteArray, folder);
        QFETCH(int, columns);
        QFETCH(QByteArray, after);
        ScanProgress::Sample sample;
        sample.entries = 12345;
        sample.bytes = 1500;
        sample.folder = folder.toStdString();
        QCOMPARE(QByteArray::fromStdString(progressLineText(sample, std::size_t(columns))),
                 "12345 entries, " + QByteArray::fromStdString(formatBytes(1500)) + after);
    }

    // One line, drawn in place no more than every interval, erased before a failure line
    // and at the end; every report reaches the inner observer.
    void terminalGetsOneLineInPlace()
    {
        PseudoTerminal pty;
        QVERIFY(pty.terminal >= 0);
        FailureWitness inner(pty.reader);
        QElapsedTimer clock;
        clock.start();
        std::string seen;
        {
            ProgressLine line(inner, pty.terminal);
            // At least 20 rounds of 20 ms give time for several draws; a slow machine gets more
            // rounds until something is seen, up to the minute allowed below.
            for (int i = 0; seen.empty() || i < 20; ++i) {
                line.enteringDirectory("/data/d" + std::to_string(i), "d" + std::to_string(i));
                line.measuringFile("/data/d" + std::to_string(i) + "/f", "f");
                line.counted(1000);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                seen += drain(pty.reader);
                QVERIFY2(clock.elapsed() < 60000, "no line was drawn");
            }
            line.failed("Error getting folder contents: /data/x: denied");
            line.finish();
        }
        // Taken after the line is destroyed, so the time covers every draw counted below.
        const qint64 elapsed = clock.elapsed();
        // Added before the next drain to keep the text in the order it was written.
        seen += inner.shownBefore;
        QVERIFY(seen.ends_with("\r\x1b[K")); // erased before the failure line
        seen += drain(pty.reader);
        QVERIFY2(seen.starts_with("\r") && seen.find(" entries, ") != std::string::npos,
                 seen.c_str());
        QVERIFY(seen.find('\n') == std::string::npos);
        QVERIFY(seen.ends_with("\r\x1b[K"));
        // An erasure also starts with a carriage return, so it is subtracted: 7 returns of which 2
        // erase leave 5 draws.
        const std::size_t draws = occurrences(seen, "\r") - occurrences(seen, "\r\x1b[K");
        // The extra one allows for a first draw at once: 450 ms permit 450 / 100 + 1 = 5.
        QVERIFY2(draws >= 1 && draws <= std::size_t(elapsed / 100 + 1),
                 qPrintable(QString::number(draws)));
        // Being last also shows that finish passes no later event to the inner observer.
        QCOMPARE(inner.events.back(), "fail Error getting folder contents: /data/x: denied");
    }

    void nothingWhenNotATerminal()
    {
        int pipeFds[2];
        // The write end stays open during the final drain, so a blocking read of the empty pipe
        // would never return.
        QVERIFY(::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) == 0);
        RecordingObserver inner;
        {
            ProgressLine line(inner, pipeFds[1]);
            line.enteringDirectory("/data/d", "d");
            // Two intervals pass so that a draw would be due by the next report; without the wait,
            // silence could be mere throttling.
            std::this_thread::sleep_for(ProgressLine::kInterval * 2);
            line.failed("Error x");
        }
        QCOMPARE(drain(pipeFds[0]), std::string());
        QCOMPARE(inner.events, (std::vector<std::string>{"dir /data/d", "fail Error x"}));
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
    }
};

QTEST_GUILESS_MAIN(TestProgressLine)
#include "tst_progressline.moc"
