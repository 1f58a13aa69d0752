// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanFileOpener.h"

#include "NcduJsonReader.h"
#include "ScanFileInput.h"
#include "ScanTreeBuilder.h"

namespace {

std::string fileName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<ScanFileError> readInto(const std::string& file, ScanTreeBuilder& builder,
                                      ScanFileProgress* progress)
{
    ScanFileInput input;
    input.setProgress(progress);
    if (std::string problem = input.open(file); !problem.empty()) {
        ScanFileError error;
        error.file = file;
        error.problem = std::move(problem);
        return error;
    }
    NcduJsonReader reader(input, file);
    return reader.read(builder);
}

} // namespace

std::string OpenedScan::rootPath() const
{
    return rootPaths.size() == 1 ? rootPaths.front() : severalScansName(rootPaths.size());
}

std::string severalScansName(std::size_t count)
{
    return std::to_string(count) + " scans";
}

ScanFileResult openScanFiles(std::span<const std::string> files, const ScanFileMeasure& measure,
                             ScanFileProgress* progress)
{
    ScanFileResult result;
    if (files.empty()) {
        result.error = ScanFileError{};
        result.error->problem = "no scan file given";
        return result;
    }
    ScanTreeBuilder builder(measure);
    for (const std::string& file : files) {
        if (files.size() > 1)
            builder.setRootPrefix(fileName(file) + ": ");
        if ((result.error = readInto(file, builder, progress)))
            return result;
    }
    result.scan.tree = builder.finish(severalScansName(files.size()));
    result.scan.files.assign(files.begin(), files.end());
    result.scan.rootPaths = builder.rootPaths();
    result.scan.timestamps = builder.timestamps();
    result.scan.stopped = builder.stopped();
    result.scan.missing = builder.missingFigures();
    return result;
}
