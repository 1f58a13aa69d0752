// SPDX-License-Identifier: GPL-3.0-or-later
// How fast a running scan ends when it is stopped, and whether its memory comes back, for
// each way a user stops one: Stop Scan (Escape calls the same), a newer request (an empty
// folder), and the window closing (its state destroyed). Each round starts the application's
// scan of FOLDER in a window (offscreen platform is fine), lets it run for DELAY ms, stops it
// and waits until its thread has ended. Figures go to stderr:
//   bench_stopscan FOLDER [DELAY_MS] > lines.txt
#include "AppData.h"
#include "BackgroundWork.h"
#include "BenchWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

double residentMiB()
{
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void waitFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Milliseconds until no background work runs any more (the stopped job's thread has ended
// and freed what it gathered), and until the window shows its empty face again.
void stopRound(AppData& appData, const QUrl& folder, const QString& how, int delayMs)
{
    auto window = std::make_unique<BenchWindow>(appData);
    appData.setSelectedDirectory(folder);
    const double before = residentMiB();
    window->state.scans().beginScan();
    waitFor(delayMs);
    const double running = residentMiB();
    QTemporaryDir empty;
    QElapsedTimer clock;
    clock.start();
    if (how == "stop")
        window->state.scans().stopScan();
    else if (how == "newer")
        window->state.scans().startScan(QUrl::fromLocalFile(empty.path()));
    else
        window.reset();
    while (BackgroundWork::running() > 0)
        QThread::usleep(200);
    const double ended = double(clock.nsecsElapsed()) / 1e6;
    while (appData.scanInProgress())
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    const double idle = double(clock.nsecsElapsed()) / 1e6;
    std::fprintf(stderr,
                 "%-6s thread ended after %6.1f ms, window idle after %6.1f ms; resident "
                 "%.0f MiB before, %.0f MiB while scanning, %.0f MiB after\n",
                 qPrintable(how), ended, idle, before, running, residentMiB());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_stopscan FOLDER [DELAY_MS] > lines.txt\n");
        return 2;
    }
    const int delayMs = argc > 2 ? std::atoi(argv[2]) : 1500;
    const QUrl folder = QUrl::fromLocalFile(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    AppData appData;
    for (const char* how : {"stop", "newer", "closed", "stop", "newer", "closed"})
        stopRound(appData, folder, QString::fromLatin1(how), delayMs);
    return 0;
}
