// SPDX-License-Identifier: GPL-3.0-or-later
// dunmarrow-scan: scans one folder with the application's engine and writes the tree in
// ncdu's JSON export format. Exit status: 0 written, 1 not scanned or not written,
// 2 bad command line.
#include "AtomicFile.h"
#include "CompareCommand.h"
#include "FolderScanner.h"
#include "NcduJsonWriter.h"
#include "ProgressLine.h"
#include "ScanCommandLine.h"
#include "ScanError.h"
#include "WorkerGovernor.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

// Failure lines go to standard error; entries are not reported one by one (a terminal
// gets a progress line, see ProgressLine).
class ErrorLineObserver final : public ScanObserver
{
public:
    void enteringDirectory(std::string_view, std::string_view) override {}
    void measuringFile(std::string_view, std::string_view) override {}
    void failed(std::string_view line) override
    {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
        m_reported = true;
    }
    [[nodiscard]] bool reported() const { return m_reported; }

private:
    bool m_reported = false;
};

void printError(const std::string& text)
{
    std::fprintf(stderr, "dunmarrow-scan: %s\n", text.c_str());
}

// The output is written only once the scan has succeeded, and atomically, so a failed
// scan or write never truncates an existing file.
int writeResult(const FolderTree& tree, const ScanCommandLine& command)
{
    const auto write = [&](std::FILE* out) {
        return NcduJsonWriter(out).write(tree, command.folder, std::int64_t(std::time(nullptr)),
                                         command.options);
    };
    const std::string error = command.output == "-"
                                  ? (write(stdout) ? "" : describeError("standard output", errno))
                                  : writeFileAtomically(command.output, write);
    if (!error.empty())
        printError(error);
    return error.empty() ? 0 : 1;
}

// Adds the patterns of each -X file (one a line; empty lines are skipped).
bool readExcludeFiles(ScanCommandLine& command)
{
    for (const std::string& name : command.excludeFiles) {
        std::FILE* file = std::fopen(name.c_str(), "re");
        if (!file) {
            printError(describeError(name, errno));
            return false;
        }
        char* line = nullptr;
        std::size_t capacity = 0;
        for (ssize_t length; (length = ::getline(&line, &capacity, file)) >= 0;) {
            std::string pattern(line, std::size_t(length));
            if (!pattern.empty() && pattern.back() == '\n')
                pattern.pop_back();
            if (!pattern.empty())
                command.options.excludePatterns.push_back(std::move(pattern));
        }
        std::free(line);
        std::fclose(file);
    }
    return true;
}

int scan(ScanCommandLine command)
{
    if (!readExcludeFiles(command))
        return 1;
    ErrorLineObserver observer;
    ProgressLine progress(observer, STDERR_FILENO);
    const auto tree = scanFolder(command.folder, progress, command.options);
    progress.finish();
    if (!tree) {
        if (!observer.reported())
            printError(command.folder + ": not scanned: excluded folder or virtual file system");
        return 1;
    }
    // A missing older file (the first run of a cron job) still leaves the new one written.
    const int compared = command.compare.empty() ? 0 : printChanges(tree, command);
    if (!command.compare.empty() && command.output == "-")
        return compared;
    const int written = writeResult(*tree, command);
    return compared != 0 ? compared : written;
}

} // namespace

int main(int argc, char** argv)
{
    limitMallocArenas();
    const ScanCommandLine command =
        parseScanCommandLine(std::span<const char* const>(argv + 1, std::size_t(argc - 1)));
    switch (command.action) {
    case ScanCommandLine::Action::help:
        std::printf("%s\n\nScans FOLDER and writes its tree in ncdu's JSON export format.\n"
                    "  -o FILE                  write to FILE instead of standard output (\"-\")\n"
                    "  --compare OLD.json       print what changed since the scan in OLD.json\n"
                    "                           (written only with -o)\n"
                    "  -L, --follow-symlinks    enter links to folders (the default)\n"
                    "  -P, --no-follow-symlinks count links as entries of their own\n"
                    "  --hard-links-once        count a file with several names once\n"
                    "  --disk-usage             count allocated blocks, folders' own included\n"
                    "  --apparent-size          count lengths (the default)\n"
                    "  -x, --one-file-system    leave out folders on other file systems\n"
                    "  --exclude PATTERN        leave out entries whose name matches PATTERN\n"
                    "  -X, --exclude-from FILE  the same for each line of FILE\n"
                    "  -t, --threads N          walk with N threads (1: one after the other)\n"
                    "  --help                   show this help\n  --version                show "
                    "the version\n",
                    kScanUsage);
        return 0;
    case ScanCommandLine::Action::version:
        std::printf("dunmarrow-scan %s\n", DUNMARROW_VERSION);
        return 0;
    case ScanCommandLine::Action::usageError:
        std::fprintf(stderr, "dunmarrow-scan: %s; %s\n", command.problem.c_str(), kScanUsage);
        return 2;
    case ScanCommandLine::Action::scan:
        break;
    }
    return scan(command);
}
