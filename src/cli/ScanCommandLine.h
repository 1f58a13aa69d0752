// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>

// The arguments of `dunmarrow-scan [-o FILE] FOLDER`, kept as raw bytes.
struct ScanCommandLine
{
    enum class Action
    {
        scan,
        help,
        version,
        usageError
    };

    Action action = Action::usageError;
    std::string output = "-"; // "-": standard output
    std::string folder;
    std::string compare; // an older scan file to compare the new scan with; empty: none
    std::string problem; // for usageError: what was wrong, e.g. "unknown option -x"
};

inline constexpr const char* kScanUsage = "usage: dunmarrow-scan [-o FILE] FOLDER";

// Parses the arguments after the program name. "-o FILE", "-oFILE", "--output FILE",
// "--output=FILE", "--compare OLD", "--compare=OLD", "--help"/"-h", "--version" and "--"
// are understood.
[[nodiscard]] ScanCommandLine parseScanCommandLine(std::span<const char* const> arguments);
