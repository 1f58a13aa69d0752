// SPDX-License-Identifier: GPL-3.0-or-later
// dunmarrow-scan: scans one folder with the application's engine and writes the tree in
// ncdu's JSON export format. Exit status: 0 written, 1 not scanned or not written,
// 2 bad command line.
#include "FolderScanner.h"
#include "NcduJsonWriter.h"
#include "ScanCommandLine.h"
#include "ScanError.h"

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace {

// Failure lines go to standard error; entries are not reported one by one.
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

// The output is opened only once the scan has succeeded, so a failed scan never truncates
// an existing file.
int writeResult(const FolderTree& tree, const ScanCommandLine& command)
{
    const bool toStdout = command.output == "-";
    std::FILE* out = toStdout ? stdout : std::fopen(command.output.c_str(), "we");
    if (!out) {
        printError(describeError(command.output, errno));
        return 1;
    }
    NcduJsonWriter writer(out);
    bool written = writer.write(tree, command.folder, std::int64_t(std::time(nullptr)));
    int error = errno;
    // A full disk or a network file system often reports only when the file is closed.
    if (!toStdout && std::fclose(out) != 0 && written) {
        error = errno;
        written = false;
    }
    if (!written) {
        printError(describeError(toStdout ? "standard output" : command.output, error));
        return 1;
    }
    return 0;
}

int scan(const ScanCommandLine& command)
{
    ErrorLineObserver observer;
    const auto tree = scanFolder(command.folder, observer);
    if (!tree) {
        if (!observer.reported())
            printError(command.folder + ": not scanned: excluded folder or virtual file system");
        return 1;
    }
    return writeResult(*tree, command);
}

} // namespace

int main(int argc, char** argv)
{
    const ScanCommandLine command =
        parseScanCommandLine(std::span<const char* const>(argv + 1, std::size_t(argc - 1)));
    switch (command.action) {
    case ScanCommandLine::Action::help:
        std::printf("%s\n\nScans FOLDER and writes its tree in ncdu's JSON export format.\n"
                    "  -o FILE    write to FILE instead of standard output (\"-\")\n"
                    "  --help     show this help\n  --version  show the version\n",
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
