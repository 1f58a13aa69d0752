// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileCommands.h"

#include "BinaryScanReader.h"
#include "ExportCommand.h"
#include "MergedPartReader.h"
#include "NcduJsonReader.h"
#include "ScanFileExport.h"
#include "ScanFileInput.h"
#include "ScanFileMerger.h"
#include "ScanFileSummary.h"
#include "ScanTreeBuilder.h"
#include "StreamingExport.h"
#include "SystemError.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace {

// The measures recorded in merged parts, as the options of the one scan they make.
ScanOptions optionsOf(const std::optional<RecordedScan>& recorded)
{
    ScanOptions options;
    if (recorded) {
        options.followLinks = recorded->followLinks;
        options.hardLinksOnce = recorded->hardLinksOnce;
        options.diskUsage = recorded->diskUsage;
        options.oneFileSystem = recorded->oneFileSystem;
        options.excludePatterns = recorded->exclude;
    }
    return options;
}

} // namespace

int printSummaries(const ScanCommandLine& command)
{
    int status = 0;
    bool first = true;
    for (const std::string& file : command.inputs) {
        ScanFileInput input;
        ScanFileSummer summer;
        std::optional<ScanFileError> error;
        if (BinaryScanReader::isBinaryScanFile(file))
            error = BinaryScanReader::read(file, summer);
        else if (std::string problem = input.open(file); !problem.empty())
            error = ScanFileError{file, {}, {}, std::move(problem)};
        else
            error = NcduJsonReader(input, file).read(summer);
        if (error) {
            printError(error->message());
            status = 1;
            continue;
        }
        const std::string text = summer.summary().text(file, input.compressed());
        std::printf("%s%s", first ? "" : "\n", text.c_str());
        first = false;
    }
    return std::fflush(stdout) == 0 ? status : 1;
}

namespace {

// The merged parts as a tree counted as one scan with their measures would count it,
// written as a binary scan file.
std::string mergeToBinary(ScanFileMerger& merger, const std::string& output)
{
    const std::optional<RecordedScan> recorded = merger.measures();
    ScanFileMeasure measure;
    if (recorded) {
        measure.size =
            recorded->diskUsage ? ScanFileMeasure::Size::disk : ScanFileMeasure::Size::apparent;
        measure.hardLinksOnce = recorded->hardLinksOnce;
        measure.countFolderEntries = recorded->diskUsage; // as a scan counts folders' blocks
    }
    ScanTreeBuilder builder(measure);
    if (std::string error = merger.run(builder); !error.empty())
        return error;
    const std::shared_ptr<const FolderTree> tree = builder.finish(merger.rootPath());
    BinaryScanHeader header;
    header.rootPath = merger.rootPath();
    header.program = "dunmarrow-scan " DUNMARROW_VERSION;
    header.timestamp = builder.timestamps().empty() ? 0 : builder.timestamps().front();
    header.recorded = recorded;
    return writeOutput(output, false,
                       [&](std::FILE* out) { return writeBinaryScan(out, *tree, header); });
}

// Reads the parts that hold no other on threads that each make a part's export bytes, and
// the others on this thread, which puts it all together: straight into `out` where it is a
// plain file (the parts' recorded totals standing for the total until it is known), else
// through a spool. An empty text on success, otherwise why the parts were refused or the
// output could not be written.
std::string mergeInto(std::FILE* out, ScanFileMerger& merger, const ScanOptions& options,
                      const std::string& output)
{
    SilentScanObserver silent;
    StreamingExport sink(silent, merger.rootPath(), options);
    // Standard output gets nothing unless the merge succeeds, as a file keeps its old bytes.
    const bool inPlace =
        output != "-" && sink.openInPlace(out, merger.timestamp(), merger.recordedTotal()).empty();
    if (!inPlace) {
        if (std::string error = openSpool(sink, output); !error.empty())
            return error;
    }
    ScanFileExport exporter(sink, options);
    {
        MergedPartReader parts(merger, options, exporter, sink,
                               std::max(1U, std::thread::hardware_concurrency()));
        if (std::string error = merger.run(exporter, &parts); !error.empty())
            return error;
    }
    const bool written = inPlace ? sink.finishInPlace() : sink.writeTo(out, exporter.timestamp());
    return written ? "" : describeError(output == "-" ? "standard output" : output, errno);
}

} // namespace

int mergeParts(const ScanCommandLine& command)
{
    ScanFileMerger merger;
    if (const std::string error = merger.prepare(command.inputs); !error.empty()) {
        printError(error);
        return 1;
    }
    if (command.format == ScanCommandLine::Format::binary) {
        const std::string error = mergeToBinary(merger, command.output);
        if (!error.empty())
            printError(error);
        return error.empty() ? 0 : 1;
    }
    const ScanOptions options = optionsOf(merger.measures());
    std::string mergeError;
    const std::string error = writeOutput(command.output, command.gzip, [&](std::FILE* out) {
        mergeError = mergeInto(out, merger, options, command.output);
        return mergeError.empty();
    });
    if (!error.empty())
        printError(mergeError.empty() ? error : mergeError);
    return error.empty() ? 0 : 1;
}
