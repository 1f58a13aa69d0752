// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScanFileEntry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Puts scan files whose roots lie inside one another's trees back together, as one scan
// of the outermost root would have them. A part scanned as /srv/a goes to /srv/a of the
// scan of /srv, where that scan left /srv/a out (an excluded path or pattern), holds it as
// an empty folder or as an excluded entry; folders between a part and the nearest scan
// that holds its parent are made, with no figures of their own. Without a scan of the
// common root, that root is made too. Two files that both hold entries of one folder
// overlap, and are refused.
//
// Streaming: each file is read once, its events passed on in order with the parts spliced
// in, so memory holds only the open folders, whatever the sizes. The output is one
// document: one header, then the merged root (named by its full path) and everything
// below. Entries the files mark as excluded are left out, as a scan leaves them out.
// Not thread-safe.
class ScanFileMerger
{
public:
    struct Part
    {
        std::string file;
        std::string rootPath; // without a trailing '/'
        std::optional<RecordedScan> recorded;
        std::int64_t timestamp = 0;
        std::optional<std::uint64_t> rootDevice; // the device its root folder records
    };

    // Where run() may take a part that holds no other part from, already read: asked on
    // run()'s thread, in the order run() reaches such parts, before it reads one itself.
    class PartSource
    {
    public:
        virtual ~PartSource() = default;
        // Puts part `index` (as partsHoldingNoOther() gives it) in at the current place of
        // run()'s events, as readPart() would have passed it. False when it did not (run()
        // then reads the part itself); an error text in `error` when the part could not be
        // read.
        [[nodiscard]] virtual bool splice(std::size_t index, std::string& error) = 0;
    };

    // Reads the start of each file: its root and measures. An error text ("FILE: ...")
    // when a file cannot be read, two files scanned the same folder, or their measures
    // differ.
    [[nodiscard]] std::string prepare(std::span<const std::string> files);
    // Whether one of the parts holds all the others in its tree (or there is one part).
    [[nodiscard]] bool nests() const;
    // Whether each part but the outermost was left out, by path or by a pattern that
    // matches its name, by a scan that holds it: parts of a split scan, not scans of
    // several machines that merely name nested folders.
    [[nodiscard]] bool leftOutWhereTheyGo() const;
    // The merged root's path: the parts' common folder.
    [[nodiscard]] const std::string& rootPath() const { return m_rootPath; }
    // The measures the parts share: those recorded, with the patterns every part excluded.
    [[nodiscard]] std::optional<RecordedScan> measures() const;
    // The scan time the merged header records: the oldest part's, as the state is at least
    // that old (0 when no part has one).
    [[nodiscard]] std::int64_t timestamp() const;
    // The sum of the totals the parts' headers record: the merged total, as far as they
    // tell before the parts are read (links counted once across parts, or a part that
    // records none, make it differ).
    [[nodiscard]] std::int64_t recordedTotal() const;
    // Reads every part into `events` (after prepare()). An empty text on success,
    // otherwise why the parts were refused or which file could not be read. `source`, when
    // given, is asked for each part that holds no other.
    [[nodiscard]] std::string run(ScanFileEvents& events, PartSource* source = nullptr);

    // The parts that hold no other part and are not the merged root: those run() reads as
    // a whole at one place. Indices into parts(), in order.
    [[nodiscard]] std::vector<std::size_t> partsHoldingNoOther() const;
    // The device a part's root comes to lie on in the merge when no folder between it and
    // the part that holds it records one: the nearest recorded root device above it, else 0.
    [[nodiscard]] std::uint64_t deviceAbove(std::size_t index) const;
    // Reads part `index`, which holds no other part, into `events` as run() passes it: its
    // root first, named by its last path component, entries marked excluded left out. An
    // empty text on success, else why it could not be read. Safe on any thread while no
    // prepare() runs: it changes nothing in the merger.
    [[nodiscard]] std::string readPart(std::size_t index, ScanFileEvents& events) const;

private:
    class Reader;
    friend class Reader;

    [[nodiscard]] bool spliceUnder(const std::string& path, std::vector<const Part*> parts);
    [[nodiscard]] bool stoppedByEvents();
    [[nodiscard]] bool splicePart(const Part& part, std::vector<const Part*> nested);
    [[nodiscard]] std::string nameInMerge(const Part& part) const;
    [[nodiscard]] std::optional<std::size_t> partAt(const std::string& root) const;
    [[nodiscard]] std::optional<std::size_t> holderOf(std::size_t index) const;

    std::vector<Part> m_parts; // sorted by root path
    std::string m_rootPath;
    ScanFileEvents* m_events = nullptr;
    PartSource* m_source = nullptr;
    std::string m_error;
};
