// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompareCommand.h"

#include "ChangeReport.h"
#include "ScanFileOpener.h"

#include <cstdio>

// Compares the new scan with an older scan file and prints the report. The order matters: the
// older file is read first because its measures come from `tree`, which is then moved into the
// comparison and is null afterwards.
int printChanges(std::shared_ptr<const FolderTree> tree, const ScanCommandLine& command)
{
    // The older file is read with the measures the new scan used, so that an unchanged
    // folder compares equal.
    const ScanFileResult older = openScanFiles(std::span(&command.compare, 1), measureOf(*tree));
    if (older.error) {
        std::fprintf(stderr, "dunmarrow-scan: %s\n", older.error->message().c_str());
        return 1;
    }
    if (const std::string problem = missingFiguresProblem(older.scan.missing); !problem.empty()) {
        std::fprintf(stderr, "dunmarrow-scan: %s: cannot compare: %s\n", command.compare.c_str(),
                     problem.c_str());
        return 1;
    }
    const auto comparison = TreeComparison::compare(std::move(tree), older.scan.tree);
    std::string report = changeReport(*comparison, command.folder, kListedChanges);
    // Scans of different roots are still compared; this line only tells the reader that they
    // differ.
    if (older.scan.rootPath() != command.folder)
        report += "(the older scan is of " + older.scan.rootPath() + ")\n";
    std::fwrite(report.data(), 1, report.size(), stdout);
    // The report may still sit in the stdio buffer, so a full disk can first show up at this
    // flush.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
