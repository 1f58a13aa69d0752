// SPDX-License-Identifier: GPL-3.0-or-later
// What the application's progress reporting costs a scan: the same folder is scanned with
// a silent observer and with the observer the application uses (one printed line per entry
// and the entry's path written into the shared state), alternately, several times; the
// best wall time of each is printed with their ratio. Progress lines go to standard output,
// so send it to a file as the application's would be:
//   bench_scanprogress [FOLDER] [RUNS] > /tmp/progress.txt
// Figures go to standard error.
#include "AppData.h"
#include "AppDataScanObserver.h"
#include "FolderScanner.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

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
    AppData appData;
    auto link = std::make_shared<ScanJobLink>(&appData, nullptr);
    double silent = std::numeric_limits<double>::max();
    double reported = silent;
    std::size_t entries = 0;
    for (int run = 0; run < runs; ++run) {
        SilentScanObserver quiet;
        silent = std::min(silent, secondsFor(folder, quiet, entries));
        AppDataScanObserver observer(link, 0);
        reported = std::min(reported, secondsFor(folder, observer, entries));
        QCoreApplication::processEvents();  // deliver the coalesced notifications
    }
    std::fprintf(stderr, "%s: %zu entries, best of %d runs\n", folder.c_str(), entries, runs);
    std::fprintf(stderr, "silent observer:      %.3f s (%.0f ns/entry)\n", silent,
                 silent * 1e9 / double(std::max<std::size_t>(entries, 1)));
    std::fprintf(stderr, "application observer: %.3f s (%.0f ns/entry)\n", reported,
                 reported * 1e9 / double(std::max<std::size_t>(entries, 1)));
    std::fprintf(stderr, "ratio: %.2f\n", reported / silent);
    return entries > 0 ? 0 : 1;
}
