// SPDX-License-Identifier: GPL-3.0-or-later
// Scan files against scanning: prints the time and peak memory of a warm scan of FOLDER,
// of opening its export, and of comparing two exports of it.
//   bench_scanfiles [FOLDER]      (default /tmp/dunmarrow-bench-tree; bench/make-tree.py)
// Each step runs in a child process of its own, so its peak resident memory is its own
// (less the small baseline of a child that does nothing).
#include "AtomicFile.h"
#include "FolderScanner.h"
#include "NcduJsonWriter.h"
#include "ScanFileOpener.h"
#include "TreeComparison.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Figures
{
    double seconds = 0;        // what the step timed itself
    double peakMiB = 0;        // peak resident memory of the child
    double treeMiB = 0;        // bytes held by the tree it made
    unsigned long entries = 0; // entries of that tree
};

using Step = std::function<Figures()>;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs `step` in a child; its figures come back through a pipe, its peak from wait4.
Figures inChild(const Step& step)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        const Figures figures = step();
        (void)!::write(channel[1], &figures, sizeof figures);
        ::_exit(0);
    }
    ::close(channel[1]);
    Figures figures;
    (void)!::read(channel[0], &figures, sizeof figures);
    ::close(channel[0]);
    struct rusage usage
    {
    };
    int status = 0;
    ::wait4(child, &status, 0, &usage);
    figures.peakMiB = double(usage.ru_maxrss) / 1024.0;
    return figures;
}

Figures treeFigures(double seconds, const FolderTree& tree)
{
    return {seconds, 0, double(tree.memoryBytes()) / (1 << 20), (unsigned long)tree.nodeCount()};
}

Figures scanStep(const std::string& folder, const std::string& exportFile)
{
    SilentScanObserver observer;
    const auto start = std::chrono::steady_clock::now();
    const auto tree = scanFolder(folder, observer);
    const double seconds = secondsSince(start);
    if (!tree)
        return {};
    if (!exportFile.empty()) {
        (void)writeFileAtomically(exportFile, [&](std::FILE* out) {
            return NcduJsonWriter(out).write(*tree, folder, 0);
        });
    }
    return treeFigures(seconds, *tree);
}

Figures openStep(const std::string& file)
{
    const auto start = std::chrono::steady_clock::now();
    const ScanFileResult result = openScanFiles(std::span(&file, 1), {});
    const double seconds = secondsSince(start);
    return result.error ? Figures{} : treeFigures(seconds, *result.scan.tree);
}

Figures compareStep(const std::string& current, const std::string& older)
{
    const ScanFileResult a = openScanFiles(std::span(&current, 1), {});
    const ScanFileResult b = openScanFiles(std::span(&older, 1), {});
    if (a.error || b.error)
        return {};
    const auto start = std::chrono::steady_clock::now();
    const auto comparison = TreeComparison::compare(a.scan.tree, b.scan.tree);
    return treeFigures(secondsSince(start), comparison->current());
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : "/tmp/dunmarrow-bench-tree";
    const std::string first = "/tmp/dunmarrow-bench-export-" + std::to_string(::getpid()) + ".json";
    const std::string second = first + ".older.json";
    const Figures baseline = inChild([] { return Figures{}; });
    inChild([&] { return scanStep(folder, second); }); // warms the cache, writes the older
    const Figures scan = inChild([&] { return scanStep(folder, first); });
    const Figures open = inChild([&] { return openStep(first); });
    const Figures compare = inChild([&] { return compareStep(first, second); });
    struct stat status
    {
    };
    ::stat(first.c_str(), &status);
    ::unlink(first.c_str());
    ::unlink(second.c_str());
    if (scan.entries == 0 || open.entries == 0 || compare.entries == 0) {
        std::fprintf(stderr, "bench_scanfiles: %s could not be scanned or read back\n",
                     folder.c_str());
        return 1;
    }
    const double scanPeak = scan.peakMiB - baseline.peakMiB;
    const double openPeak = open.peakMiB - baseline.peakMiB;
    std::printf("entries            %lu (export %.1f MiB)\n", scan.entries,
                double(status.st_size) / (1 << 20));
    std::printf("scan, warm         %.3f s   peak +%.1f MiB   tree %.1f MiB\n", scan.seconds,
                scanPeak, scan.treeMiB);
    std::printf("open the export    %.3f s   peak +%.1f MiB   tree %.1f MiB\n", open.seconds,
                openPeak, open.treeMiB);
    std::printf("open / scan        time %.2fx   peak %.1f %%\n", open.seconds / scan.seconds,
                100.0 * openPeak / scanPeak);
    std::printf("compare 2 exports  %.3f s (after reading both)\n", compare.seconds);
    return 0;
}
