// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanFileOpener.h"

#include "BinaryScanReader.h"
#include "NcduJsonReader.h"
#include "ScanFileInput.h"
#include "ScanFileMerger.h"
#include "ScanTreeBuilder.h"

#include <new>

namespace {

// Opens one or more scan files as a single tree. Files are read as a stream of events that a
// ScanTreeBuilder gathers, except a lone binary file already counted with the wanted measure,
// whose mapped tree is handed out as it is. Several files are first tried as nested parts of one
// scan through ScanFileMerger; failing that, they are read one after another into the same
// builder, each root prefixed with its file's name. An error or a lack of memory ends the whole
// opening and comes back in the result.
std::string fileName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::optional<ScanFileError> readScanFile(const std::string& file, ScanFileEvents& events,
                                          ScanFileProgress* progress)
{
    if (BinaryScanReader::isBinaryScanFile(file))
        return BinaryScanReader::read(file, events, progress);
    ScanFileInput input;
    input.setProgress(progress);
    // An empty text from open() means success; any other text is returned with the file's name
    // before the JSON reader is even made.
    if (std::string problem = input.open(file); !problem.empty()) {
        ScanFileError error;
        error.file = file;
        error.problem = std::move(problem);
        return error;
    }
    NcduJsonReader reader(input, file);
    return reader.read(events);
}

namespace {

// Files whose roots all lie inside one of them, each left out of a scan that holds it, are
// parts of one scan: put together, they open as that scan. False, with `result` untouched,
// when they are not.
bool openNestedParts(std::span<const std::string> files, ScanTreeBuilder& builder,
                     ScanFileResult& result)
{
    ScanFileMerger merger;
    // prepare() must come first, as the other two checks look at the parts it read. Its error text
    // is dropped here on purpose: files that scanned the same folder or differ in measures are no
    // nested parts, yet can still open side by side. The builder has received no events at this
    // point, so the caller can go on using it.
    if (!merger.prepare(files).empty() || !merger.nests() || !merger.leftOutWhereTheyGo())
        return false;
    // From here on the builder may hold part of the merge, so falling back to separate roots is no
    // longer possible: a failure is final, and true tells the caller that `result` is settled.
    if (std::string problem = merger.run(builder); !problem.empty()) {
        result.error = ScanFileError{};
        result.error->problem = std::move(problem);
        return true;
    }
    // The merge arrives as one header and one root, so rootPaths and timestamps get one item
    // although files lists every part.
    result.scan.tree = builder.finish(severalScansName(1));
    result.scan.files.assign(files.begin(), files.end());
    result.scan.rootPaths = builder.rootPaths();
    result.scan.timestamps = builder.timestamps();
    result.scan.stopped = builder.stopped();
    result.scan.missing = builder.missingFigures();
    return true;
}

bool sameMeasure(const ScanFileMeasure& a, const ScanFileMeasure& b)
{
    return a.size == b.size && a.hardLinksOnce == b.hardLinksOnce &&
           a.countFolderEntries == b.countFolderEntries;
}

// A binary scan file counted with `measure` is its mapped tree as it is; counted otherwise,
// its entries are added up anew into a tree in memory.
ScanFileResult openBinaryFile(const std::string& file, const ScanFileMeasure& measure,
                              ScanFileProgress* progress)
{
    ScanFileResult result;
    BinaryScanResult mapped = BinaryScanReader::open(file, progress);
    if ((result.error = mapped.error))
        return result;
    const BinaryScan& binary = mapped.scan;
    OpenedScan& scan = result.scan;
    scan.tree = binary.tree;
    // The mapped tree's sizes are fixed by the measure it was counted with. If just one of the
    // three settings differs, walk() replays the entries into a builder and the new tree replaces
    // the mapped one.
    if (!sameMeasure(measureOf(*binary.tree), measure)) {
        ScanTreeBuilder builder(measure);
        if ((result.error = BinaryScanReader::walk(binary, file, builder, progress)))
            return result;
        scan.tree = builder.finish(severalScansName(1));
        scan.missing = builder.missingFigures();
    }
    scan.files = {file};
    scan.rootPaths = {binary.header.rootPath};
    scan.timestamps = {binary.header.timestamp};
    scan.stopped = {binary.header.stopped};
    return result;
}

} // namespace

std::string OpenedScan::rootPath() const
{
    // Goes by the number of roots, not of files: three parts merged into /srv give "/srv", three
    // separate scans give "3 scans".
    return rootPaths.size() == 1 ? rootPaths.front() : severalScansName(rootPaths.size());
}

std::string severalScansName(std::size_t count)
{
    return std::to_string(count) + " scans";
}

namespace {

// Reads and builds as openScanFiles() does; may throw std::bad_alloc.
ScanFileResult openOrThrow(std::span<const std::string> files, const ScanFileMeasure& measure,
                           ScanFileProgress* progress)
{
    ScanFileResult result;
    if (files.empty()) {
        result.error = ScanFileError{};
        result.error->problem = "no scan file given";
        return result;
    }
    if (files.size() == 1 && BinaryScanReader::isBinaryScanFile(files.front()))
        return openBinaryFile(files.front(), measure, progress);
    ScanTreeBuilder builder(measure);
    // True also covers a merge that failed, with the error in `result`; only false leads on to the
    // loop below.
    if (files.size() > 1 && openNestedParts(files, builder, result))
        return result;
    for (const std::string& file : files) {
        // The prefix has to be set before the file is read, since the root's name is made when its
        // first folder begins: a.json with a scan of /srv becomes "a.json: /srv".
        if (files.size() > 1)
            builder.setRootPrefix(fileName(file) + ": ");
        if ((result.error = readScanFile(file, builder, progress)))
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

} // namespace

ScanFileResult openScanFiles(std::span<const std::string> files, const ScanFileMeasure& measure,
                             ScanFileProgress* progress)
{
    try {
        return openOrThrow(files, measure, progress);
    } catch (const std::bad_alloc&) {
        // What was built so far is gone with the stack; the caller keeps what it showed.
        ScanFileResult result;
        result.error = ScanFileError{};
        // With several files the error names none, as the memory ran out over all that was built
        // together.
        result.error->file = files.size() == 1 ? files.front() : std::string();
        result.error->problem = files.size() == 1 ? "out of memory while reading it"
                                                  : "out of memory while reading the scan files";
        return result;
    }
}
