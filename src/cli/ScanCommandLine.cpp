// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanCommandLine.h"

#include <string_view>

namespace {

ScanCommandLine usageError(std::string problem)
{
    ScanCommandLine result;
    result.problem = std::move(problem);
    return result;
}

ScanCommandLine withAction(ScanCommandLine::Action action)
{
    ScanCommandLine result;
    result.action = action;
    return result;
}

} // namespace

ScanCommandLine parseScanCommandLine(std::span<const char* const> arguments)
{
    ScanCommandLine result;
    bool optionsEnded = false;
    bool haveFolder = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (!isOption) {
            if (haveFolder)
                return usageError("more than one folder given");
            result.folder = argument;
            haveFolder = true;
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            return withAction(ScanCommandLine::Action::help);
        } else if (argument == "--version") {
            return withAction(ScanCommandLine::Action::version);
        } else if (argument == "-o" || argument == "--output" || argument == "--compare") {
            if (++i == arguments.size())
                return usageError(std::string(argument) + " needs a file name");
            (argument == "--compare" ? result.compare : result.output) = arguments[i];
        } else if (argument.starts_with("--compare=")) {
            result.compare = argument.substr(10);
        } else if (argument.starts_with("--output=")) {
            result.output = argument.substr(9);
        } else if (argument.starts_with("-o")) {
            result.output = argument.substr(2);
        } else {
            return usageError("unknown option " + std::string(argument));
        }
    }
    if (!haveFolder)
        return usageError("no folder given");
    result.action = ScanCommandLine::Action::scan;
    return result;
}
