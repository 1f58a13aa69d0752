// SPDX-License-Identifier: GPL-3.0-or-later
// What the application's progress reporting costs a scan: the same folder is scanned with
// a silent observer, with one that only prints the progress lines, and with the observer the
// application uses (the lines plus the entry counted into the progress the window samples),
// in turn, several times; the best wall time of each is printed with its ratio to the silent
// scan. Progress lines go to standard output,
// so send it to a file as the application's would be:
//   bench_scanprogress [FOLDER] [RUNS] > /tmp/progress.txt
// Figures go to standard error.
#include "AppDataScanObserver.h"
#include "FolderScanner.h"
#include "PrintLine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

class LinesOnlyObserver final : public ScanObserver
{
public:
    void enteringDirectory(std::string_view, std::string_view name) override
    {
        printLine({"Scanning directory ", name, "..."});
    }
    void measuringFile(std::string_view, std::string_view name) override
    {
        printLine({"Scanning file ", name, "..."});
    }
    void failed(std::string_view line) override { printLine(line); }
};

void report(const char* label, double seconds, double silent, std::size_t entries)
{
    std::fprintf(stderr, "%-22s %.3f s (%.0f ns/entry), ratio %.2f\n", label, seconds,
                 seconds * 1e9 / double(std::max<std::size_t>(entries, 1)), seconds / silent);
}

double secondsFor(std::string_view folder, ScanObserver& observer, std::size_t& entries)
{
    QElapsedTimer timer;
    timer.start();
    const auto tree = scanFolder(folder, observer);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    entries = tree ? tree->nodeCount() : 0;
    std::fflush(stdout);
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::string folder = argc > 1 ? argv[1] : "/tmp/dunmarrow-bench-tree";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    double silent = std::numeric_limits<double>::max();
    double linesOnly = silent;
    double reported = silent;
    std::size_t entries = 0;
    for (int run = 0; run < runs; ++run) {
        SilentScanObserver quiet;
        silent = std::min(silent, secondsFor(folder, quiet, entries));
        LinesOnlyObserver lines;
        linesOnly = std::min(linesOnly, secondsFor(folder, lines, entries));
        AppDataScanObserver observer(std::make_shared<ScanProgress>());
        reported = std::min(reported, secondsFor(folder, observer, entries));
    }
    std::fprintf(stderr, "%s: %zu entries, best of %d runs\n", folder.c_str(), entries, runs);
    report("silent observer:", silent, silent, entries);
    report("lines only:", linesOnly, silent, entries);
    report("application observer:", reported, silent, entries);
    return entries > 0 ? 0 : 1;
}
