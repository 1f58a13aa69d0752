// SPDX-License-Identifier: GPL-3.0-or-later
// The tail after a scan: the application's own main window (menus, scan-file commands, the
// real content) scans FOLDER as `dunmarrow FOLDER` does, and the program prints how long the
// walk took and how long the window then kept working until it was idle. Figures go to
// stderr, the window's printed lines to stdout (send them to a file):
//   bench_scantail [--rescan] FOLDER > lines.txt
// With --rescan, a Rescan of the result follows and is measured the same way.
//
// Moments, all on one monotonic clock:
//   start     the window is asked to open with FOLDER (the scan starts inside);
//   walk end  scanFolder returns on the scan's thread (the scan's own end);
//   completed ScanController::scanCompleted;
//   idle      the end of the last event the GUI thread processed in the 2 s after the
//             completion, followed by at least 50 ms without any (the watch's own timer
//             excepted); a window still busy then is reported as such.
// The GUI thread's and the whole process's CPU time from the walk's end to idle are printed
// too, and "launch to idle" (from main()) for comparison with a person's stopwatch.
// The tail is walk end -> idle; the ratio is tail / (walk end - start).
#include "ContentView.h"
#include "DunmarrowApp.h"
#include "FolderScanner.h"
#include "MainContent.h"
#include "MainWindow.h"
#include "MemorySettingsStore.h"
#include "MountedVolumes.h"
#include "PrintLine.h"
#include "ScanFileCommands.h"
#include "WorkerGovernor.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <pthread.h>

namespace {

double nowMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double wallMs()
{
    return nowMs(CLOCK_MONOTONIC);
}

// Noted by the scan's thread when the walk returns.
struct WalkEnd
{
    std::atomic<double> wall{0};
    std::atomic<double> guiCpu{0};
    std::atomic<double> processCpu{0};
    clockid_t guiClock{};
    double guiCpuAtStart = 0; // GUI thread only
};
WalkEnd g_walkEnd;

constexpr double kQuietMs = 50;   // no event for this long: the window is idle
constexpr double kWatchMs = 2000; // watched after the completion

// Times every event the GUI thread processes, from the outermost notify's return; the
// watch timer's own ticks are left out.
class TimedApplication final : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        ++m_depth;
        const bool handled = QApplication::notify(receiver, event);
        if (--m_depth == 0 && receiver != m_watch) {
            m_lastEventEnd = wallMs();
            ++m_events;
        }
        return handled;
    }

    QObject* m_watch = nullptr;
    double m_lastEventEnd = 0;
    long m_events = 0;

private:
    int m_depth = 0;
};

// The content as makeMainContent builds it, with the walk's end noted.
QWidget* makeTimedContent(const ContentContext& context)
{
    auto* state = new WindowState(
        context.appData,
        ScanController::StoppableScan([](std::string_view folder, ScanObserver& observer,
                                         const ScanOptions& options,
                                         const std::atomic<bool>& stop) {
            ScanController::Result result = scanFolder(folder, observer, options, &stop);
            g_walkEnd.guiCpu = nowMs(g_walkEnd.guiClock);
            g_walkEnd.processCpu = nowMs(CLOCK_PROCESS_CPUTIME_ID);
            g_walkEnd.wall = wallMs();
            return result;
        }),
        context.settings, context.folderPicker);
    auto* view = new ContentView(context.appData, *state,
                                 ContentServices{[] { return getMountedVolumes(); }});
    state->setParent(view);
    new ScanFileCommands(context.appData, state->scans(), view, standardScanFileDialogs());
    state->selection().chooseFolder(*context.initialFolder);
    return view;
}

struct Moments
{
    double start = 0;      // the scan is asked for
    double completed = 0;  // scanCompleted
    double firstQuiet = 0; // the end of the last event before the first quiet spell
    double idle = 0;       // the end of the last event seen while watching
    double guiCpuAtIdle = 0;
    double processCpuAtIdle = 0;
    long eventsAtFirstQuiet = 0;
};

// Follows one scan of the window's scan control after another and prints each one's
// figures; quits after the last. GUI thread only.
class TailWatch
{
public:
    // The first scan was asked for at `start`; `beforeFirst` runs before its figures.
    TailWatch(TimedApplication& app, ScanController& scans, int rounds, double start,
              std::function<void(double idle)> beforeFirst)
        : m_app(app), m_scans(scans), m_rounds(rounds), m_beforeFirst(std::move(beforeFirst))
    {
        m_at.start = start;
        m_app.m_watch = &m_timer;
        m_timer.setInterval(5);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_scans, &ScanController::scanCompleted, &m_timer, [this] {
            m_at.completed = wallMs();
            m_timer.start();
        });
        // Watches for kWatchMs after the completion, so that work arriving after a first
        // quiet spell (an answer from a background query, a timer) is counted too.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tick(); });
    }

private:
    // The scan about to be asked for starts now.
    void starting()
    {
        m_at = {};
        g_walkEnd.wall = 0;
        m_at.start = wallMs();
        g_walkEnd.guiCpuAtStart = nowMs(g_walkEnd.guiClock);
    }

    void tick()
    {
        const double now = wallMs();
        const double last = std::max(m_app.m_lastEventEnd, m_at.completed);
        if (now - last >= kQuietMs) {
            if (m_at.firstQuiet == 0) {
                m_at.firstQuiet = last;
                m_at.eventsAtFirstQuiet = m_app.m_events;
            }
            if (last != m_at.idle) {
                m_at.idle = last;
                m_at.guiCpuAtIdle = nowMs(g_walkEnd.guiClock);
                m_at.processCpuAtIdle = nowMs(CLOCK_PROCESS_CPUTIME_ID);
            }
        }
        if (now - m_at.completed < kWatchMs)
            return;
        m_timer.stop();
        if (now - last < kQuietMs)
            std::fprintf(stderr, "the window was still busy %.0f ms after the completion\n",
                         kWatchMs);
        if (++m_done == 1)
            m_beforeFirst(m_at.idle);
        report();
        if (m_done == m_rounds) {
            QApplication::quit();
            return;
        }
        // Once more with Rescan: the result shown is dropped and brought back by the new one.
        std::fprintf(stderr, "Rescan of the result shown:\n");
        starting();
        m_scans.rescanFolder();
    }

    void report() const
    {
        const double walkEnd = g_walkEnd.wall.load();
        const double scan = walkEnd - m_at.start;
        const double tail = m_at.idle - walkEnd;
        std::fprintf(stderr,
                     "scan: %.0f ms (%zu entries; GUI thread CPU during it %.0f ms)\n"
                     "tail: %.0f ms from the walk's end to an idle window (%.0f ms to "
                     "scanCompleted, %.0f ms to the first %.0f ms without events, %ld events "
                     "after it)\n"
                     "tail CPU: GUI thread %.0f ms, whole process %.0f ms\n"
                     "ratio: %.3f (tail / scan)\n",
                     scan, m_scans.folder() ? m_scans.folder()->nodeCount() : 0,
                     g_walkEnd.guiCpu.load() - g_walkEnd.guiCpuAtStart, tail,
                     m_at.completed - walkEnd, m_at.firstQuiet - walkEnd, kQuietMs,
                     m_app.m_events - m_at.eventsAtFirstQuiet,
                     m_at.guiCpuAtIdle - g_walkEnd.guiCpu.load(),
                     m_at.processCpuAtIdle - g_walkEnd.processCpu.load(), tail / scan);
    }

    TimedApplication& m_app;
    ScanController& m_scans;
    QTimer m_timer;
    Moments m_at;
    int m_rounds;
    int m_done = 0;
    std::function<void(double idle)> m_beforeFirst;
};

} // namespace

int main(int argc, char** argv)
{
    const double launch = wallMs();
    limitMallocArenas(); // as the application does, first thing
    TimedApplication app(argc, argv);
    const bool rescan = argc == 3 && std::strcmp(argv[1], "--rescan") == 0;
    if (argc != 2 && !rescan) {
        std::fprintf(stderr, "usage: bench_scantail [--rescan] FOLDER > lines.txt\n");
        return 2;
    }
    ShellEnvironment env = installedEnvironment();
    env.settings = std::make_unique<MemorySettingsStore>();
    env.makeContent = &makeTimedContent;
    DunmarrowApp shell(std::move(env));
    pthread_getcpuclockid(pthread_self(), &g_walkEnd.guiClock);

    const QUrl folder =
        QUrl::fromLocalFile(QDir(QString::fromLocal8Bit(argv[argc - 1])).absolutePath());
    const double start = wallMs();
    g_walkEnd.guiCpuAtStart = nowMs(g_walkEnd.guiClock);
    MainWindow* window = shell.openMainWindow(folder); // starts the scan
    TailWatch watch(app, window->findChild<ContentView*>()->scanControl(), rescan ? 2 : 1, start,
                    [&](double idle) {
                        std::fprintf(stderr,
                                     "launch: %.0f ms from main() to the scan's start; launch "
                                     "to idle %.0f ms\n",
                                     start - launch, idle - launch);
                    });
    const int status = QApplication::exec();
    flushPrintedLines();
    return status;
}
