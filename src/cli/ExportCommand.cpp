// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportCommand.h"

#include "AtomicFile.h"
#include "FolderScanner.h"
#include "GzipStream.h"
#include "StreamingExport.h"
#include "SystemError.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>

void printError(const std::string& text)
{
    std::fprintf(stderr, "dunmarrow-scan: %s\n", text.c_str());
}

namespace {

// The spool goes beside the output file, on the disk that will hold the export anyway;
// for standard output, a device or a pipe, in $TMPDIR or /var/tmp, which unlike /tmp is
// rarely held in memory.
std::string spoolFolder(const std::string& output)
{
    struct stat status
    {
    };
    const bool plainFile =
        output != "-" && (::stat(output.c_str(), &status) != 0 || S_ISREG(status.st_mode));
    if (plainFile) {
        const std::size_t slash = output.rfind('/');
        return slash == std::string::npos ? "." : slash == 0 ? "/" : output.substr(0, slash);
    }
    const char* temporary = std::getenv("TMPDIR");
    return temporary && *temporary ? temporary : "/var/tmp";
}

} // namespace

std::string openSpool(StreamingExport& sink, const std::string& output)
{
    const std::string folder = spoolFolder(output);
    const std::string error = sink.open(folder);
    if (error.empty())
        return {};
    // An output folder that cannot take the spool cannot take the output either: that is
    // told when the output is written, as for any other scan.
    const std::string fallback = spoolFolder("-");
    return folder == fallback ? error : sink.open(fallback);
}

std::string writeOutput(const std::string& output, bool gzip,
                        const std::function<bool(std::FILE*)>& write)
{
    const std::function<bool(std::FILE*)> compressed = [&](std::FILE* out) {
        return writeGzipped(out, write);
    };
    const auto& writer = gzip ? compressed : write;
    if (output != "-")
        return writeFileAtomically(output, writer);
    return writer(stdout) ? "" : describeError("standard output", errno);
}

std::optional<int> exportWhileScanning(const ScanCommandLine& command, ScanObserver& reporter,
                                       const std::function<void(const StreamingExport&)>& walkEnded)
{
    StreamingExport sink(reporter, command.folder, command.options);
    if (const std::string error = openSpool(sink, command.output); !error.empty()) {
        walkEnded(sink);
        printError(error);
        return 1;
    }
    const bool walked = streamFolder(command.folder, sink, command.options);
    walkEnded(sink);
    if (!walked || !sink.complete())
        return std::nullopt;
    return writeExport(sink, command);
}

int writeExport(StreamingExport& sink, const ScanCommandLine& command)
{
    const std::string error = writeOutput(command.output, command.gzip, [&](std::FILE* out) {
        return sink.writeTo(out, std::int64_t(std::time(nullptr)));
    });
    if (!error.empty())
        printError(error);
    return error.empty() ? 0 : 1;
}
