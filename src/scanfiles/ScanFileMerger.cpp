// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanFileMerger.h"

#include "ExcludePatterns.h"
#include "ScanFileOpener.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace {

std::string normalised(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Makes the folder path `path` name its entry `name`.
void appendName(std::string& path, std::string_view name)
{
    if (path != "/")
        path += '/';
    path.append(name);
}

// Whether `path` lies inside the folder `folder` (not the folder itself).
bool isInside(std::string_view path, std::string_view folder)
{
    if (folder == "/")
        return path.size() > 1 && path.front() == '/';
    return path.size() > folder.size() + 1 && path.starts_with(folder) &&
           path[folder.size()] == '/';
}

// The nearest folder that holds `path` (not `path` itself) for which `wanted` is true.
template <typename Wanted>
std::optional<std::string> folderAbove(const std::string& path, Wanted wanted)
{
    if (path == "/")
        return std::nullopt;
    for (std::size_t end = path.rfind('/'); end != std::string::npos;
         end = end == 0 ? std::string::npos : path.rfind('/', end - 1)) {
        std::string folder = end == 0 ? "/" : path.substr(0, end);
        if (wanted(folder))
            return folder;
    }
    return std::nullopt;
}

// The deepest folder that holds both (or is one of them); empty when there is none, as
// for the relative paths "a" and "b".
std::string commonFolder(const std::string& a, const std::string& b)
{
    if (a == b || isInside(b, a))
        return a;
    return folderAbove(
               a, [&](const std::string& folder) { return b == folder || isInside(b, folder); })
        .value_or(std::string());
}

bool sameMeasures(const RecordedScan& a, const RecordedScan& b)
{
    return a.followLinks == b.followLinks && a.hardLinksOnce == b.hardLinksOnce &&
           a.diskUsage == b.diskUsage && a.oneFileSystem == b.oneFileSystem;
}

// Reads a file up to its root folder.
class RootProbe final : public ScanFileEvents
{
public:
    bool header(const ScanFileHeader& header) override
    {
        m_part.recorded = header.recorded;
        m_part.timestamp = header.timestamp;
        return true;
    }
    bool beginFolder(const ScanFileEntry& folder) override
    {
        m_part.rootPath = normalised(std::string(folder.name));
        if (folder.hasDev)
            m_part.rootDevice = folder.dev;
        m_found = true;
        return false;
    }
    bool entry(const ScanFileEntry&) override { return false; }
    bool endFolder() override { return false; }

    ScanFileMerger::Part m_part;
    bool m_found = false;
};

} // namespace

// Passes one part's events on to `events`, splicing in the parts that lie inside its tree
// (through `merger`, which may be null when there are none). Failures go to `error`.
class ScanFileMerger::Reader final : public ScanFileEvents
{
public:
    Reader(ScanFileMerger* merger, ScanFileEvents& events, std::string& error, const Part& part,
           std::vector<const Part*> nested, std::string rootName)
        : m_merger(merger), m_events(events), m_error(error), m_part(part),
          m_nested(std::move(nested)), m_placed(m_nested.size(), false),
          m_unplaced(m_nested.size()), m_rootName(std::move(rootName))
    {
    }

    bool header(const ScanFileHeader&) override { return true; }
    bool beginFolder(const ScanFileEntry& folder) override
    {
        if (m_awaiting)
            return overlap(*m_awaiting);
        if (m_pathEnds.empty()) {
            m_pathEnds.push_back(0);
            m_path = m_part.rootPath;
            ScanFileEntry root = folder;
            root.name = m_rootName;
            return forward(m_events.beginFolder(root));
        }
        m_pathEnds.push_back(m_path.size());
        appendName(m_path, folder.name);
        if ((m_awaiting = takePartAt(m_path)))
            return true; // spliced at its end when it holds nothing
        return forward(m_events.beginFolder(folder));
    }
    bool entry(const ScanFileEntry& file) override
    {
        if (m_awaiting)
            return overlap(*m_awaiting);
        if (m_unplaced == 0) // nothing left to splice: no path to build for each file
            return file.excluded != ExcludedReason::none || forward(m_events.entry(file));
        const std::size_t end = m_path.size();
        appendName(m_path, file.name);
        const Part* part = takePartAt(m_path);
        const std::string path = part ? m_path : std::string();
        m_path.resize(end);
        if (part) {
            if (file.excluded == ExcludedReason::none)
                return fail(m_part.file + " holds " + path + " as a file, " + part->file +
                            " as a scanned folder");
            return m_merger->splicePart(*part, takeInside(path));
        }
        return file.excluded != ExcludedReason::none || forward(m_events.entry(file));
    }
    bool endFolder() override
    {
        // Only a folder's end that places parts copies its path: a deep tree costs no more
        // than its names.
        std::vector<const Part*> inside =
            m_unplaced == 0 ? std::vector<const Part*>() : takeInside(m_path);
        const std::string path = inside.empty() && !m_awaiting ? std::string() : m_path;
        m_path.resize(m_pathEnds.back());
        m_pathEnds.pop_back();
        if (const Part* part = std::exchange(m_awaiting, nullptr))
            return m_merger->splicePart(*part, std::move(inside));
        if (!inside.empty() && !m_merger->spliceUnder(path, std::move(inside)))
            return false;
        return forward(m_events.endFolder());
    }
    [[nodiscard]] std::string stopReason() const override { return m_error; }

private:
    // The part scanned at `path`, if one is not placed yet, now placed: each part goes in
    // once, where the tree names its folder or, failing that, at the end of its parent.
    const Part* takePartAt(const std::string& path)
    {
        for (std::size_t i = 0; i < m_nested.size(); ++i) {
            if (!m_placed[i] && m_nested[i]->rootPath == path) {
                m_placed[i] = true;
                --m_unplaced;
                return m_nested[i];
            }
        }
        return nullptr;
    }
    // The parts not placed yet inside `path` or at it, now placed.
    std::vector<const Part*> takeInside(const std::string& path)
    {
        std::vector<const Part*> inside;
        for (std::size_t i = 0; i < m_nested.size(); ++i) {
            if (!m_placed[i] && isInside(m_nested[i]->rootPath, path)) {
                inside.push_back(m_nested[i]);
                m_placed[i] = true;
                --m_unplaced;
            }
        }
        return inside;
    }
    bool overlap(const Part& part)
    {
        return fail(m_part.file + " and " + part.file + " overlap: both hold entries of " +
                    part.rootPath);
    }
    bool fail(std::string error)
    {
        m_error = std::move(error);
        return false;
    }
    bool forward(bool keepReading)
    {
        if (!keepReading && m_error.empty())
            m_error = m_events.stopReason();
        return keepReading;
    }

    ScanFileMerger* m_merger; // null when nothing is nested
    ScanFileEvents& m_events;
    std::string& m_error;
    const Part& m_part;
    std::vector<const Part*> m_nested;
    std::vector<bool> m_placed;
    std::size_t m_unplaced = 0; // how many of m_placed are false
    std::string m_rootName;
    std::string m_path;                  // the innermost open folder's path
    std::vector<std::size_t> m_pathEnds; // per open folder, m_path's length before its name
    const Part* m_awaiting = nullptr;    // a part at the folder just begun, if it stays empty
};

std::string ScanFileMerger::prepare(std::span<const std::string> files)
{
    m_parts.clear();
    for (const std::string& file : files) {
        RootProbe probe;
        const auto error = readScanFile(file, probe);
        if (!probe.m_found)
            return error ? error->message() : file + ": no root folder";
        probe.m_part.file = file;
        m_parts.push_back(std::move(probe.m_part));
    }
    std::sort(m_parts.begin(), m_parts.end(),
              [](const Part& a, const Part& b) { return a.rootPath < b.rootPath; });
    const Part* measured = nullptr;
    m_rootPath = m_parts.front().rootPath;
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        const Part& part = m_parts[i];
        if (i > 0 && part.rootPath == m_parts[i - 1].rootPath)
            return m_parts[i - 1].file + " and " + part.file + " overlap: both scanned " +
                   part.rootPath;
        if (part.recorded && measured && !sameMeasures(*part.recorded, *measured->recorded))
            return measured->file + " and " + part.file + " were scanned with other measures";
        if (part.recorded && !measured)
            measured = &part;
        m_rootPath = commonFolder(m_rootPath, part.rootPath);
        if (m_rootPath.empty())
            return m_parts.front().file + " and " + part.file + " have no folder in common";
    }
    return {};
}

bool ScanFileMerger::nests() const
{
    return std::any_of(m_parts.begin(), m_parts.end(),
                       [&](const Part& part) { return part.rootPath == m_rootPath; });
}

bool ScanFileMerger::leftOutWhereTheyGo() const
{
    const auto leftOutBy = [](const Part& part, const Part& holder) {
        if (!holder.recorded || !isInside(part.rootPath, holder.rootPath))
            return false;
        const std::vector<std::string>& paths = holder.recorded->excludePaths;
        const std::string name = part.rootPath.substr(part.rootPath.rfind('/') + 1);
        return std::find(paths.begin(), paths.end(), part.rootPath) != paths.end() ||
               ExcludePatterns(holder.recorded->exclude).matches(name, part.rootPath);
    };
    return std::all_of(m_parts.begin(), m_parts.end(), [&](const Part& part) {
        return part.rootPath == m_rootPath ||
               std::any_of(m_parts.begin(), m_parts.end(),
                           [&](const Part& holder) { return leftOutBy(part, holder); });
    });
}

std::optional<RecordedScan> ScanFileMerger::measures() const
{
    std::optional<RecordedScan> shared;
    for (const Part& part : m_parts) {
        if (!part.recorded)
            continue;
        if (!shared) {
            shared = part.recorded;
            continue;
        }
        std::erase_if(shared->exclude, [&](const std::string& pattern) {
            return std::find(part.recorded->exclude.begin(), part.recorded->exclude.end(),
                             pattern) == part.recorded->exclude.end();
        });
    }
    return shared;
}

std::int64_t ScanFileMerger::timestamp() const
{
    std::int64_t oldest = 0;
    for (const Part& part : m_parts) {
        if (part.timestamp != 0 && (oldest == 0 || part.timestamp < oldest))
            oldest = part.timestamp;
    }
    return oldest;
}

std::int64_t ScanFileMerger::recordedTotal() const
{
    std::int64_t sum = 0;
    for (const Part& part : m_parts) {
        if (part.recorded && __builtin_add_overflow(sum, part.recorded->total, &sum))
            return INT64_MAX;
    }
    return sum;
}

std::string ScanFileMerger::run(ScanFileEvents& events, PartSource* source)
{
    m_events = &events;
    m_source = source;
    m_error.clear();
    ScanFileHeader header;
    header.majorVersion = 1;
    header.minorVersion = 2;
    header.progname = "dunmarrow-scan";
    header.recorded = measures();
    header.timestamp = timestamp();
    if (!events.header(header))
        return events.stopReason();
    std::vector<const Part*> all;
    for (const Part& part : m_parts)
        all.push_back(&part);
    if (nests()) {
        const Part* base = all.front(); // sorted: the common root comes first
        all.erase(all.begin());
        (void)splicePart(*base, std::move(all));
        return m_error;
    }
    ScanFileEntry root;
    root.name = m_rootPath;
    if (!events.beginFolder(root) || !spliceUnder(m_rootPath, std::move(all)) ||
        !events.endFolder())
        return m_error.empty() ? events.stopReason() : m_error;
    return {};
}

namespace {

// The parts inside `folder` grouped by the name of the entry of `folder` that holds them,
// in name order; in each group, the sort order of the parts stays.
struct PartGroup
{
    std::string name;
    std::vector<const ScanFileMerger::Part*> members;
};

std::vector<PartGroup> groupsUnder(const std::string& folder,
                                   const std::vector<const ScanFileMerger::Part*>& parts)
{
    std::map<std::string, std::vector<const ScanFileMerger::Part*>> byName;
    const std::size_t nameStart = folder == "/" ? 1 : folder.size() + 1;
    for (const ScanFileMerger::Part* part : parts) {
        const std::size_t end = part->rootPath.find('/', nameStart);
        byName[part->rootPath.substr(nameStart, end - nameStart)].push_back(part);
    }
    std::vector<PartGroup> groups;
    for (auto& [name, members] : byName)
        groups.push_back({name, std::move(members)});
    return groups;
}

} // namespace

// The parts inside `path`, none of them at it, under the folders between that they hold.
// Those folders are a stack of their own (a part's root may lie thousands of folders down),
// their path one string.
bool ScanFileMerger::spliceUnder(const std::string& path, std::vector<const Part*> parts)
{
    struct Level
    {
        std::size_t pathSize; // `folder`'s size at this level
        std::vector<PartGroup> groups;
        std::size_t next = 0;
    };
    std::string folder = path;
    std::vector<Level> levels;
    levels.push_back({folder.size(), groupsUnder(folder, parts)});
    for (;;) {
        if (levels.back().next == levels.back().groups.size()) {
            levels.pop_back();
            if (levels.empty())
                return true;
            folder.resize(levels.back().pathSize);
            if (!m_events->endFolder())
                return stoppedByEvents();
            continue;
        }
        PartGroup group = std::move(levels.back().groups[levels.back().next++]);
        appendName(folder, group.name);
        if (group.members.front()->rootPath == folder) { // sorted: the folder's own scan first
            folder.resize(levels.back().pathSize);
            const Part* part = group.members.front();
            group.members.erase(group.members.begin());
            if (!splicePart(*part, std::move(group.members)))
                return false;
            continue;
        }
        ScanFileEntry made;
        made.name = group.name;
        if (!m_events->beginFolder(made))
            return stoppedByEvents();
        levels.push_back({folder.size(), groupsUnder(folder, group.members)});
    }
}

bool ScanFileMerger::stoppedByEvents()
{
    if (m_error.empty())
        m_error = m_events->stopReason();
    return false;
}

std::string ScanFileMerger::nameInMerge(const Part& part) const
{
    const std::size_t slash = part.rootPath.rfind('/');
    return part.rootPath == m_rootPath || slash == std::string::npos
               ? part.rootPath
               : part.rootPath.substr(slash + 1);
}

bool ScanFileMerger::splicePart(const Part& part, std::vector<const Part*> nested)
{
    if (m_source && nested.empty() && part.rootPath != m_rootPath &&
        m_source->splice(std::size_t(&part - m_parts.data()), m_error))
        return m_error.empty();
    if (!m_error.empty())
        return false;
    Reader reader(this, *m_events, m_error, part, std::move(nested), nameInMerge(part));
    const auto error = readScanFile(part.file, reader);
    if (error && m_error.empty())
        m_error = error->message();
    return m_error.empty();
}

// The part scanned at `root`, if there is one.
std::optional<std::size_t> ScanFileMerger::partAt(const std::string& root) const
{
    const auto at = std::lower_bound(
        m_parts.begin(), m_parts.end(), root,
        [](const Part& part, const std::string& path) { return part.rootPath < path; });
    if (at == m_parts.end() || at->rootPath != root)
        return std::nullopt;
    return std::size_t(at - m_parts.begin());
}

// The nearest part that holds part `index` in its tree, or none.
std::optional<std::size_t> ScanFileMerger::holderOf(std::size_t index) const
{
    const auto folder = folderAbove(
        m_parts[index].rootPath, [&](const std::string& path) { return partAt(path).has_value(); });
    return folder ? partAt(*folder) : std::nullopt;
}

std::vector<std::size_t> ScanFileMerger::partsHoldingNoOther() const
{
    std::vector<bool> holds(m_parts.size(), false);
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        if (const auto holder = holderOf(i))
            holds[*holder] = true;
    }
    std::vector<std::size_t> leaves;
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        if (!holds[i] && m_parts[i].rootPath != m_rootPath)
            leaves.push_back(i);
    }
    return leaves;
}

std::uint64_t ScanFileMerger::deviceAbove(std::size_t index) const
{
    for (auto holder = holderOf(index); holder; holder = holderOf(*holder)) {
        if (m_parts[*holder].rootDevice)
            return *m_parts[*holder].rootDevice;
    }
    return 0;
}

std::string ScanFileMerger::readPart(std::size_t index, ScanFileEvents& events) const
{
    const Part& part = m_parts[index];
    std::string failure;
    Reader reader(nullptr, events, failure, part, {}, nameInMerge(part));
    const auto error = readScanFile(part.file, reader);
    if (error && failure.empty())
        failure = error->message();
    return failure;
}
