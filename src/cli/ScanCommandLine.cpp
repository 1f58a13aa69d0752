// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanCommandLine.h"

#include "ExcludePatterns.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

namespace {

// Inclusive: 256 is accepted, 257 refused.
constexpr unsigned kMaxThreads = 256;

// Starts from a fresh result, so nothing parsed before the problem reaches the caller.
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

// Switches without a value; false when `argument` is none of them.
bool applySwitch(std::string_view argument, ScanOptions& options)
{
    // Opposite switches write the same field, so the last one given wins: `-L -P` leaves
    // followLinks false.
    if (argument == "-L" || argument == "--follow-symlinks")
        options.followLinks = true;
    else if (argument == "-P" || argument == "--no-follow-symlinks")
        options.followLinks = false;
    else if (argument == "--hard-links-once")
        options.hardLinksOnce = true;
    else if (argument == "--disk-usage")
        options.diskUsage = true;
    else if (argument == "--apparent-size")
        options.diskUsage = false;
    else if (argument == "-x" || argument == "--one-file-system")
        options.oneFileSystem = true;
    else
        return false;
    return true;
}

// The option's name when `argument` starts an option that takes a value, with the value
// if it is joined to it.
struct ValueOption
{
    std::string_view name;
    // Empty and absent differ: "--output=" has a joined empty value and takes nothing from the
    // next argument, while "--output" has none and takes it.
    std::optional<std::string_view> joined;
};

std::optional<ValueOption> valueOption(std::string_view argument)
{
    for (std::string_view name : {"--output", "--compare", "--exclude-from", "--exclude-path",
                                  "--exclude", "--threads", "--format"}) {
        if (argument == name)
            return ValueOption{name, std::nullopt};
        // The index is in range, since an argument equal to the name has already returned.
        // Requiring '=' right after the name keeps "--exclude-from=F" from matching "--exclude",
        // whatever the order of the list.
        if (argument.starts_with(name) && argument[name.size()] == '=')
            return ValueOption{name, argument.substr(name.size() + 1)};
    }
    for (std::string_view name : {"-o", "-X", "-t"}) {
        // Everything after the two characters is the value, so "-t8" gives "8". An equals sign
        // isn't stripped: "-o=out" names the file "=out".
        if (argument.starts_with(name))
            return ValueOption{name, argument.size() > 2 ? std::optional(argument.substr(2))
                                                         : std::nullopt};
    }
    return std::nullopt;
}

std::string needed(std::string_view name)
{
    if (name == "--exclude")
        return "a pattern";
    if (name == "--exclude-path")
        return "a folder";
    if (name == "-t" || name == "--threads")
        return "a number";
    if (name == "--format")
        return "json or binary";
    // Covers the output, compare and exclude-from options. An option added to valueOption() whose
    // value is no file name needs its own case above.
    return "a file name";
}

// Stores `value` for option `name`; an error text when the value is not acceptable.
std::optional<std::string> applyValue(std::string_view name, std::string_view value,
                                      ScanCommandLine& result)
{
    // Single values such as the output are overwritten when an option is repeated, while the
    // exclude options add to their lists.
    if (name == "-o" || name == "--output") {
        result.output = value;
    } else if (name == "--compare") {
        result.compare = value;
    } else if (name == "-X" || name == "--exclude-from") {
        result.excludeFiles.emplace_back(value);
    } else if (name == "--exclude-path") {
        std::string path(value);
        // "/mnt/data//" becomes "/mnt/data", while "/" keeps its only slash.
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        result.options.excludePaths.push_back(std::move(path));
    } else if (name == "--format") {
        if (value != "json" && value != "binary")
            return "--format needs json or binary";
        result.format =
            value == "json" ? ScanCommandLine::Format::json : ScanCommandLine::Format::binary;
    } else if (name == "--exclude") {
        if (std::string problem = ExcludePatterns::problemWith(value); !problem.empty())
            return "--exclude '" + std::string(value) + "': " + problem;
        result.options.excludePatterns.emplace_back(value);
    } else {
        // Any name without a branch above lands here and is read as a thread count, so a new
        // option in valueOption() needs a branch of its own.
        unsigned threads = 0;
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), threads);
        // Comparing `end` refuses trailing text such as "8x". An empty value, "-1" and a number
        // too large for unsigned already come back as errors from from_chars.
        if (error != std::errc() || end != value.data() + value.size() || threads < 1 ||
            threads > kMaxThreads)
            return std::string(name) + " needs a number from 1 to " + std::to_string(kMaxThreads);
        result.options.threads = threads;
    }
    return std::nullopt;
}

} // namespace

// Goes through the arguments once, left to right, and returns at the first problem. The program
// name must not be in `arguments`, as it would be taken for the folder. Checks that depend on
// several options wait until after the loop, so the options may come in any order.
ScanCommandLine parseScanCommandLine(std::span<const char* const> arguments)
{
    ScanCommandLine result;
    bool optionsEnded = false;
    bool haveFolder = false;
    auto fileAction = ScanCommandLine::Action::scan; // or summary, merge
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // A lone "-" and an empty argument are not options, so they count as a folder or an input
        // file.
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (!isOption && fileAction != ScanCommandLine::Action::scan) {
            result.inputs.emplace_back(argument);
        } else if (isOption && (argument == "--summary" || argument == "--merge")) {
            fileAction = argument == "--summary" ? ScanCommandLine::Action::summary
                                                 : ScanCommandLine::Action::merge;
            // A plain argument before the switch was stored as the folder; it now becomes the
            // first input. `a.json --summary b.json` therefore gives the inputs a.json and b.json,
            // in that order.
            if (haveFolder)
                result.inputs.push_back(std::exchange(result.folder, {}));
            haveFolder = false;
        } else if (!isOption) {
            if (haveFolder)
                return usageError("more than one folder given");
            result.folder = argument;
            // A flag of its own, because an empty argument also counts as a given folder.
            haveFolder = true;
        } else if (argument == "--") {
            // From here on isOption stays false, so a folder named "-x" can be given.
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            // Returns at once, so later arguments aren't checked; a problem in an earlier one has
            // already been reported.
            return withAction(ScanCommandLine::Action::help);
        } else if (argument == "--version") {
            return withAction(ScanCommandLine::Action::version);
        } else if (argument == "--gzip") {
            result.gzip = true;
        } else if (applySwitch(argument, result.options)) {
            continue;
        } else if (const auto option = valueOption(argument)) {
            // Moves on to the next argument only when no value is joined: for "-t 8", `i` then
            // stands on "8" and the loop steps past it. That argument is taken as the value even
            // if it starts with a dash.
            if (!option->joined && ++i == arguments.size())
                return usageError(std::string(option->name) + " needs " + needed(option->name));
            const std::string_view value = option->joined ? *option->joined : arguments[i];
            if (auto problem = applyValue(option->name, value, result))
                return usageError(std::move(*problem));
        } else {
            return usageError("unknown option " + std::string(argument));
        }
    }
    // After the loop, when the last output name is known.
    if (result.output.ends_with(".gz"))
        result.gzip = true;
    // A compressed binary file could not be mapped, which is what the format is for.
    if (result.gzip && result.format == ScanCommandLine::Format::binary)
        return usageError("a binary scan file is written uncompressed (no --gzip, no .gz name)");
    if (fileAction != ScanCommandLine::Action::scan) {
        // Also reached when a summary or merge switch is the last argument and no plain argument
        // came before it.
        if (result.inputs.empty())
            return usageError("no scan file given");
        result.action = fileAction;
        return result;
    }
    if (!haveFolder)
        return usageError("no folder given");
    result.action = ScanCommandLine::Action::scan;
    return result;
}
