// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanFileSummary.h"

#include <ctime>

namespace {

// Gathers the figures of one scan file from its events and prints them as text. ScanFileSummer
// copies the header, counts folders and other entries and adds up their sizes;
// ScanFileSummary::text() then turns the result into lines. Its event handlers all return true, so
// the summary itself never stops the reading. Sums that grow too large stay at the highest value
// instead of wrapping.
std::int64_t addSaturating(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? INT64_MAX : sum;
}

std::string utcTime(std::int64_t seconds)
{
    const auto time = std::time_t(seconds);
    std::tm parts{};
    char text[64];
    // gmtime_r() fails when the year does not fit its field, which a damaged or odd timestamp can
    // cause; "?" then stands in for the date.
    if (!::gmtime_r(&time, &parts) || std::strftime(text, sizeof text, "%FT%TZ", &parts) == 0)
        return "?";
    return text;
}

std::string measuresText(const RecordedScan& recorded)
{
    // The first three measures are written in either state, the rest only when set, for example
    // "no-follow-symlinks, every name, disk-usage, one-file-system, exclude *.o".
    std::string text = recorded.followLinks ? "follow-symlinks" : "no-follow-symlinks";
    text += recorded.hardLinksOnce ? ", hard-links-once" : ", every name";
    text += recorded.diskUsage ? ", disk-usage" : ", apparent-size";
    if (recorded.oneFileSystem)
        text += ", one-file-system";
    for (const std::string& pattern : recorded.exclude)
        text += ", exclude " + pattern;
    for (const std::string& path : recorded.excludePaths)
        text += ", exclude-path " + path;
    return text;
}

} // namespace

std::string ScanFileSummary::text(const std::string& file, bool compressed) const
{
    std::string out = "file: " + file + "\n";
    if (format.empty())
        out += "format: ncdu JSON " + std::to_string(majorVersion) + "." +
               std::to_string(minorVersion) + (compressed ? ", gzip-compressed" : "") + "\n";
    else
        out += "format: " + format + "\n";
    out += "program: " + (progname.empty() ? std::string("not recorded") : progname) + "\n";
    out += "root: " + rootPath + "\n";
    out += "host: " + (hostName.empty() ? std::string("not recorded") : hostName) + "\n";
    // The number follows the date, so it stays readable even where the date is "?": 86400 prints
    // as "1970-01-02T00:00:00Z (86400)".
    out += "time: " +
           (timestamp == 0 ? std::string("not recorded")
                           : utcTime(timestamp) + " (" + std::to_string(timestamp) + ")") +
           "\n";
    out += "measures: " + (recorded ? measuresText(*recorded) : std::string("not recorded")) + "\n";
    out += "entries: " + std::to_string(folders + files) + " (" + std::to_string(folders) +
           " folders, " + std::to_string(files) + " others)\n";
    out += "excluded: " + std::to_string(excluded) + "\n";
    out += "read errors: " + std::to_string(readErrors) + "\n";
    // This line is missing altogether when no measures were recorded, so a reader of the text
    // should look lines up by key, not by position.
    if (recorded)
        out += "total: " + std::to_string(recorded->total) + " bytes\n";
    out += "apparent size: " + std::to_string(apparent) + " bytes\n";
    out += "disk usage: " + std::to_string(disk) + " bytes\n";
    return out;
}

bool ScanFileSummer::header(const ScanFileHeader& header)
{
    m_summary.majorVersion = header.majorVersion;
    m_summary.minorVersion = header.minorVersion;
    m_summary.timestamp = header.timestamp;
    m_summary.progname = header.progname;
    m_summary.format = header.format;
    m_summary.hostName = header.hostName;
    m_summary.recorded = header.recorded;
    return true;
}

bool ScanFileSummer::beginFolder(const ScanFileEntry& folder)
{
    // The first folder to begin is the root, and its name is the scanned path. The test must come
    // before the count goes up.
    if (m_summary.folders == 0)
        m_summary.rootPath = folder.name;
    ++m_summary.folders;
    add(folder);
    return true;
}

bool ScanFileSummer::entry(const ScanFileEntry& file)
{
    ++m_summary.files;
    add(file);
    return true;
}

void ScanFileSummer::add(const ScanFileEntry& entry)
{
    // The comparison adds 1 or 0. An excluded entry still goes through the size sums below with
    // whatever figures it carries.
    m_summary.excluded += entry.excluded != ExcludedReason::none;
    m_summary.readErrors += entry.readError;
    m_summary.apparent = addSaturating(m_summary.apparent, entry.asize);
    m_summary.disk = addSaturating(m_summary.disk, entry.dsize);
}
