// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanFileEventPipe.h"

#include <QTest>
#include <string>
#include <thread>
#include <vector>

namespace {

// Writes down each event it gets, and the threads it got them on; says stop at event
// number `stopAt` (counted from 1) with `reason`.
class Recorder final : public ScanFileEvents
{
public:
    explicit Recorder(std::size_t stopAt = 0, std::string reason = {})
        : m_stopAt(stopAt), m_reason(std::move(reason))
    {
    }

    bool header(const ScanFileHeader& h) override
    {
        return note("header " + std::to_string(h.timestamp) + " " + std::string(h.progname) + " " +
                    std::string(h.format) + " " + std::string(h.hostName) + " " +
                    (h.recorded ? h.recorded->exclude.front() : "-"));
    }
    bool beginFolder(const ScanFileEntry& e) override { return note("begin " + describe(e)); }
    bool entry(const ScanFileEntry& e) override { return note("entry " + describe(e)); }
    bool endFolder() override { return note("end"); }
    [[nodiscard]] std::string stopReason() const override { return m_reason; }

    std::vector<std::string> events;
    std::vector<std::thread::id> threads;

private:
    static std::string describe(const ScanFileEntry& e)
    {
        return std::string(e.name) + " " + std::to_string(e.asize) + " " + std::to_string(e.dsize) +
               " " + std::to_string(e.ino) + " " + std::to_string(e.nlink) + " " +
               std::to_string(e.mtime) + " " + std::to_string(e.hlnkc) + std::to_string(e.hasDev) +
               std::to_string(e.notreg) + std::to_string(int(e.excluded));
    }
    bool note(std::string text)
    {
        events.push_back(std::move(text));
        if (threads.empty() || threads.back() != std::this_thread::get_id())
            threads.push_back(std::this_thread::get_id());
        return events.size() != m_stopAt;
    }

    std::size_t m_stopAt;
    std::string m_reason;
};

// A document of `files` files in nested folders, one name longer than a block, given to
// `events` as a reader would; stops at the first false and says whether all went in.
bool feed(ScanFileEvents& events, int files)
{
    ScanFileHeader header;
    header.timestamp = 1797500000;
    const std::string progname = "dunmarrow-scan";
    const std::string host = "host-1";
    header.progname = progname;
    header.hostName = host;
    header.recorded = RecordedScan{};
    header.recorded->exclude = {"*.tmp"};
    if (!events.header(header))
        return false;
    const std::string longName(ScanFileEventPipe::kBlockBytes + 100, 'n');
    ScanFileEntry folder;
    folder.name = "/srv";
    if (!events.beginFolder(folder))
        return false;
    for (int i = 0; i < files; ++i) {
        const std::string name = "file-" + std::to_string(i);
        ScanFileEntry file;
        file.name = i == files / 2 ? std::string_view(longName) : std::string_view(name);
        file.asize = i;
        file.dsize = 4096 * i;
        file.ino = std::uint64_t(i) * 7;
        file.nlink = i % 3;
        file.mtime = 1700000000 + std::uint64_t(i);
        file.hlnkc = i % 2 == 0;
        file.hasDev = i % 5 == 0;
        file.excluded = i % 11 == 0 ? ExcludedReason::pattern : ExcludedReason::none;
        if (i % 1000 == 0) {
            if (!events.beginFolder(file))
                return false;
            if (!events.endFolder())
                return false;
        } else if (!events.entry(file)) {
            return false;
        }
    }
    return events.endFolder();
}

} // namespace

// The pipe hands every event to the other side in order, on one thread of its own; a stop
// on that side reaches the reading side; dropping the pipe midway ends it.
class TestScanFileEventPipe : public QObject
{
    Q_OBJECT

private slots:
    void passesEveryEventInOrder();
    void stopsWhenTheOtherSideStops();
    void dropsWhatIsLeftWhenDestroyed();
};

void TestScanFileEventPipe::passesEveryEventInOrder()
{
    Recorder direct;
    QVERIFY(feed(direct, 30000));
    Recorder piped;
    {
        ScanFileEventPipe pipe(piped);
        QVERIFY(feed(pipe, 30000));
        QVERIFY(pipe.finish());
    }
    QCOMPARE(piped.events.size(), direct.events.size());
    QVERIFY(piped.events == direct.events);
    QCOMPARE(piped.threads.size(), std::size_t(1));
    QVERIFY(piped.threads.front() != std::this_thread::get_id());
}

void TestScanFileEventPipe::stopsWhenTheOtherSideStops()
{
    Recorder stopping(5000, "disk full");
    ScanFileEventPipe pipe(stopping);
    QVERIFY(!feed(pipe, 200000)); // far more than the blocks hold
    QVERIFY(!pipe.finish());
    QCOMPARE(pipe.stopReason(), std::string("disk full"));
    QCOMPARE(stopping.events.size(), std::size_t(5000));
}

void TestScanFileEventPipe::dropsWhatIsLeftWhenDestroyed()
{
    Recorder slow;
    {
        ScanFileEventPipe pipe(slow);
        QVERIFY(feed(pipe, 100000));
    } // no finish(): the rest is dropped and the thread ends
    QVERIFY(slow.events.size() <= std::size_t(100000 + 200));
    if (!slow.events.empty())
        QCOMPARE(slow.events.front().substr(0, 6), std::string("header"));
}

QTEST_GUILESS_MAIN(TestScanFileEventPipe)
#include "tst_scanfileeventpipe.moc"
