// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScanOptions.h"

#include <span>
#include <string>
#include <vector>

// The arguments of `dunmarrow-scan [OPTIONS] [-o FILE] FOLDER`, kept as raw bytes.
struct ScanCommandLine
{
    enum class Action
    {
        scan,
        help,
        version,
        usageError,
        summary, // --summary FILE...: print what each scan file holds
        merge    // --merge FILE... [-o OUT]: put parts scanned apart together
    };

    enum class Format
    {
        json,  // ncdu's JSON export
        binary // the binary scan file, built from the whole tree (BinaryScanFile.h)
    };

    Action action = Action::usageError;
    Format format = Format::json; // of the output of a scan or a merge
    std::string output = "-";     // "-": standard output
    bool gzip = false;            // compress the JSON output: --gzip, or an output named *.gz
    std::string folder;
    std::string compare; // an older scan file to compare the new scan with; empty: none
    ScanOptions options;
    std::vector<std::string> excludeFiles; // -X: files of patterns, one a line, still to read
    std::string problem;             // for usageError: what was wrong, e.g. "unknown option -y"
    std::vector<std::string> inputs; // summary and merge: the scan files
};

inline constexpr const char* kScanUsage = "usage: dunmarrow-scan [OPTIONS] [-o FILE] FOLDER";

// Parses the arguments after the program name. Options taking a value accept it as the next
// argument, joined ("-oFILE", "-t4") or after "=" ("--output=FILE"); "--" ends the options.
// Understood: -o/--output, --compare, -L/--follow-symlinks, -P/--no-follow-symlinks,
// --hard-links-once,
// --disk-usage, --apparent-size, -x/--one-file-system, --exclude, -X/--exclude-from,
// -t/--threads, --format (json or binary), --gzip, -h/--help, --version; --summary and
// --merge, after which every other argument is a scan file.
[[nodiscard]] ScanCommandLine parseScanCommandLine(std::span<const char* const> arguments);
