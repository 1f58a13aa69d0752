// SPDX-License-Identifier: GPL-3.0-or-later
// Scans FOLDER the way the application does: a main window on screen (offscreen platform
// is fine), the real scanner and scan control, one printed line per entry on standard
// output (send it to a file). Meanwhile a 5 ms timer on the GUI thread measures the longest
// gap between its ticks, i.e. the longest stall a user would feel. Figures go to stderr:
//   bench_appscan FOLDER > lines.txt
#include "AppData.h"
#include "BenchWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Longest interval between consecutive ticks of a fast GUI-thread timer, and the GUI
// thread's own CPU time within it: a long gap with little CPU is the machine's scheduler
// (other processes), a long gap full of CPU is work done on the GUI thread.
class StallMeter
{
public:
    StallMeter()
    {
        m_timer.setInterval(5);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tick(); });
    }
    void start()
    {
        m_clock.start();
        m_cpuAtTick = threadCpuMs();
        m_timer.start();
    }
    [[nodiscard]] double longestMs() const { return double(m_longest) / 1e6; }
    [[nodiscard]] double cpuInLongestMs() const { return m_cpuInLongest; }

private:
    void tick()
    {
        const qint64 gap = m_clock.nsecsElapsed();
        const double cpu = threadCpuMs();
        if (gap > m_longest) {
            m_longest = gap;
            m_cpuInLongest = cpu - m_cpuAtTick;
        }
        m_clock.restart();
        m_cpuAtTick = cpu;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
    double m_cpuAtTick = 0;
    double m_cpuInLongest = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_appscan FOLDER > lines.txt\n");
        return 2;
    }
    AppData appData;
    BenchWindow window(appData);
    ContentView& view = window.view;
    QApplication::processEvents();

    StallMeter stalls;
    QElapsedTimer clock;
    double guiCpuAtStart = 0;
    QObject::connect(&view.scanControl(), &ScanController::scanCompleted, &app, [&] {
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        const FolderTree* tree = view.scanControl().folder().get();
        std::fprintf(stderr,
                     "scan: %.0f ms, %zu entries; longest GUI stall: %.1f ms (%.1f ms of it on "
                     "the GUI thread's CPU); GUI thread CPU during the scan: %.0f ms\n",
                     ms, tree ? tree->nodeCount() : 0, stalls.longestMs(), stalls.cpuInLongestMs(),
                     threadCpuMs() - guiCpuAtStart);
        app.quit();
    });
    const QUrl folder = QUrl::fromLocalFile(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    appData.setSelectedDirectory(folder);
    stalls.start();
    guiCpuAtStart = threadCpuMs();
    clock.start();
    view.scanControl().beginScan();
    return app.exec();
}
