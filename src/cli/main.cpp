// SPDX-License-Identifier: GPL-3.0-or-later
// dunmarrow-scan: scans one folder with the application's engine and writes the tree in
// ncdu's JSON export format. Exit status: 0 written, 1 not scanned or not written (also
// when memory or a thread it needs could not be had), 2 bad command line.
#include "AtomicFile.h"
#include "BinaryScanFile.h"
#include "CompareCommand.h"
#include "DescriptorBudget.h"
#include "ExcludePatterns.h"
#include "ExportCommand.h"
#include "FileCommands.h"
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
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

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

constexpr off_t kMaxPatternFile = off_t(16) << 20;

// Writes the tree as a binary scan file, only once the scan has succeeded, and atomically,
// so a failed scan or write never truncates an existing file.
int writeBinary(const FolderTree& tree, const ScanCommandLine& command)
{
    const auto now = std::int64_t(std::time(nullptr));
    const std::string error = writeOutput(command.output, false, [&](std::FILE* out) {
        const ScanOptions& options = command.options;
        BinaryScanHeader header{
            command.folder, thisHostName(), "dunmarrow-scan " DUNMARROW_VERSION, now,
            false,          RecordedScan{}};
        header.recorded->followLinks = options.followLinks;
        header.recorded->oneFileSystem = options.oneFileSystem;
        header.recorded->exclude = options.excludePatterns;
        header.recorded->excludePaths = options.excludePaths;
        return writeBinaryScan(out, tree, header);
    });
    if (!error.empty())
        printError(error);
    return error.empty() ? 0 : 1;
}

// Opens a -X file: only a regular file of a sane size, and without waiting on a pipe that
// has no writer. Null after printing why.
std::FILE* openPatternFile(const std::string& name)
{
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat status
    {
    };
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        printError(describeError(name, errno));
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    std::string problem;
    if (!S_ISREG(status.st_mode))
        problem = std::string(" is ") + notRegularKindOf(status.st_mode) +
                  ", not a file of patterns (-X reads a regular file, one pattern a line)";
    else if (status.st_size > kMaxPatternFile)
        problem = " is larger than 16 MiB, too large for a file of patterns";
    std::FILE* file = problem.empty() ? ::fdopen(fd, "r") : nullptr;
    if (!file) {
        printError(name + (problem.empty() ? ": " + describeError(name, errno) : problem));
        ::close(fd);
    }
    return file;
}

// Adds the patterns of each -X file (one a line; empty lines are skipped). Exit status 0,
// or what to end with after printing why.
int readExcludeFiles(ScanCommandLine& command)
{
    for (const std::string& name : command.excludeFiles) {
        std::FILE* file = openPatternFile(name);
        if (!file)
            return 1;
        char* line = nullptr;
        std::size_t capacity = 0;
        int status = 0;
        std::size_t number = 0;
        for (ssize_t length; status == 0 && (length = ::getline(&line, &capacity, file)) >= 0;) {
            std::string pattern(line, std::size_t(length));
            ++number;
            if (!pattern.empty() && pattern.back() == '\n')
                pattern.pop_back();
            if (pattern.empty())
                continue;
            if (const std::string problem = ExcludePatterns::problemWith(pattern);
                !problem.empty()) {
                printError(name + ", line " + std::to_string(number) + ": \"" + pattern +
                           "\": " + problem);
                status = 2;
            }
            command.options.excludePatterns.push_back(std::move(pattern));
        }
        std::free(line);
        std::fclose(file);
        if (status != 0)
            return status;
    }
    return 0;
}

// The folder as ncdu names it: absolute, without links, "." or ".." (where it exists).
std::string absoluteFolder(const std::string& folder)
{
    char* real = ::realpath(folder.c_str(), nullptr);
    if (real) {
        std::string path(real);
        std::free(real);
        return path;
    }
    if (folder.starts_with('/'))
        return folder;
    char* current = ::getcwd(nullptr, 0);
    const std::string path = current ? std::string(current) + "/" + folder : folder;
    std::free(current);
    return path;
}

// Folders left out by path are named as FOLDER/...: where FOLDER is given as typed, they
// follow it to its absolute form, so that the walk's paths meet them.
void followFolder(std::vector<std::string>& paths, std::string given, const std::string& absolute)
{
    while (given.size() > 1 && given.back() == '/')
        given.pop_back();
    for (std::string& path : paths) {
        if (path == given)
            path = absolute;
        else if (path.starts_with(given) && path[given.size()] == '/' && given != "/")
            path = (absolute == "/" ? "" : absolute) + path.substr(given.size());
    }
}

// Folders kept with a read-error mark, as a closing line: the exit status does not tell.
void printReadErrors(std::uint64_t count, bool binary)
{
    if (count == 0)
        return;
    std::fprintf(stderr, "dunmarrow-scan: %llu %s could not be read: kept %s\n",
                 static_cast<unsigned long long>(count), count == 1 ? "folder" : "folders",
                 binary ? "with a read-error mark and nothing below"
                        : "marked \"read_error\" with nothing below");
}

std::uint64_t readErrorsIn(const FolderTree& tree)
{
    std::uint64_t count = 0;
    for (std::uint32_t i = 0; i < tree.nodeCount(); ++i)
        count += tree.hasReadError(tree.node(i)) ? 1 : 0;
    return count;
}

int scan(ScanCommandLine command)
{
    if (const int status = readExcludeFiles(command); status != 0)
        return status;
    const std::string given = command.folder;
    command.folder = absoluteFolder(command.folder);
    followFolder(command.options.excludePaths, given, command.folder);
    ErrorLineObserver observer;
    ProgressLine progress(observer, STDERR_FILENO);
    const auto notScanned = [&] {
        if (!observer.reported())
            printError(command.folder + ": not scanned: excluded folder or virtual file system");
        return 1;
    };
    // Without a comparison nothing needs the tree: the export is written as the walk goes.
    // The binary format holds the tree as it is, so it is built first.
    if (command.compare.empty() && command.format == ScanCommandLine::Format::json) {
        std::uint64_t readErrors = 0;
        const std::optional<int> written =
            exportWhileScanning(command, progress, [&](const StreamingExport& sink) {
                progress.finish();
                readErrors = sink.readErrors();
            });
        if (written)
            printReadErrors(readErrors, false);
        return written ? *written : notScanned();
    }
    // With a comparison (or for the binary format) the walk builds the tree; a JSON export
    // is still written from the walk's reports, which carry each time to the second where
    // the tree keeps the day. A comparison is written only to a named output.
    const bool binary = command.format == ScanCommandLine::Format::binary;
    const bool writing = command.compare.empty() || command.output != "-";
    const bool streaming = writing && !binary;
    StreamingExport sink(progress, command.folder, command.options);
    if (const std::string error = streaming ? openSpool(sink, command.output) : "";
        !error.empty()) {
        printError(error);
        return 1;
    }
    ScanObserver& reports = streaming ? static_cast<ScanObserver&>(sink) : progress;
    const auto tree = scanFolder(command.folder, reports, command.options);
    progress.finish();
    if (!tree)
        return notScanned();
    printReadErrors(readErrorsIn(*tree), binary);
    // A missing older file (the first run of a cron job) still leaves the new one written.
    const int compared = command.compare.empty() ? 0 : printChanges(tree, command);
    if (!writing)
        return compared;
    const int written = binary ? writeBinary(*tree, command) : writeExport(sink, command);
    return compared != 0 ? compared : written;
}

} // namespace

// What the command was doing, for the line that says it ran out of memory.
std::string activityOf(const ScanCommandLine& command)
{
    switch (command.action) {
    case ScanCommandLine::Action::summary:
        return "reading the scan files";
    case ScanCommandLine::Action::merge:
        return "merging the parts";
    default:
        if (!command.compare.empty())
            return "scanning " + command.folder + " and comparing it with " + command.compare;
        return "scanning " + command.folder;
    }
}

int run(const ScanCommandLine& command)
{
    switch (command.action) {
    case ScanCommandLine::Action::help:
        std::printf("%s\n\nScans FOLDER and writes its tree in ncdu's JSON export format.\n"
                    "  -o FILE                  write to FILE instead of standard output (\"-\")\n"
                    "  --gzip                   compress the output with gzip (the default for\n"
                    "                           a FILE ending in .gz)\n"
                    "  --compare OLD.json       print what changed since the scan in OLD.json\n"
                    "                           (written only with -o)\n"
                    "  -L, --follow-symlinks    enter links to folders (the default)\n"
                    "  -P, --no-follow-symlinks count links as entries of their own\n"
                    "  --hard-links-once        count a file with several names once\n"
                    "  --disk-usage             count allocated blocks, folders' own included\n"
                    "  --apparent-size          count lengths (the default)\n"
                    "  -x, --one-file-system    leave out folders on other file systems\n"
                    "  --exclude PATTERN        leave out entries whose name matches PATTERN\n"
                    "                           (with \"/\": whose path ends in a match)\n"
                    "  -X, --exclude-from FILE  the same for each line of FILE\n"
                    "  -t, --threads N          walk with N threads (1: one after the other)\n"
                    "  --exclude-path PATH      leave out the folder PATH (FOLDER/...)\n"
                    "  --summary FILE...        print what each scan file holds\n"
                    "  --merge FILE...          put parts scanned apart together into one\n"
                    "                           export (-o OUT); overlapping parts are refused\n"
                    "  --format json|binary     write ncdu JSON (the default) or a binary scan\n"
                    "                           file, which opens at once at any size\n"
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
    case ScanCommandLine::Action::summary:
        return printSummaries(command);
    case ScanCommandLine::Action::merge:
        return mergeParts(command);
    case ScanCommandLine::Action::scan:
        break;
    }
    return scan(command);
}

int main(int argc, char** argv)
{
    limitMallocArenas();
    raiseOpenFileLimit();
    removeTemporaryFilesOnSignals();
    const ScanCommandLine command =
        parseScanCommandLine(std::span<const char* const>(argv + 1, std::size_t(argc - 1)));
    // Whatever was written so far is a temporary file or a spool, gone by now (see
    // writeFileAtomically): a failed run leaves any older output as it was.
    try {
        return run(command);
    } catch (const std::bad_alloc&) {
        const std::string activity = activityOf(command);
        std::fprintf(stderr, "dunmarrow-scan: out of memory while %s\n", activity.c_str());
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "dunmarrow-scan: cannot start a thread: %s\n", error.what());
    }
    return 1;
}
