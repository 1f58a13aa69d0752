// SPDX-License-Identifier: GPL-3.0-or-later
#include "TreeQueries.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <queue>
#include <span>
#include <string>

namespace {

// Calls `visit(index, node)` for every entry below `top`, `top` itself left out, and not
// below the `repeated` folders (sorted), whose content is shown elsewhere too.
template <typename Visit>
void forEachBelow(const FolderTree& tree, std::uint32_t top,
                  std::span<const std::uint32_t> repeated, Visit&& visit)
{
    // An explicit stack instead of recursion, so a deep tree cannot exhaust the call stack. The
    // top folder is expanded even when it is itself in the repeated list.
    std::vector<std::uint32_t> folders{top};
    while (!folders.empty()) {
        const FolderNode& folder = tree.node(folders.back());
        folders.pop_back();
        const std::uint32_t count = tree.childCount(folder);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t index = folder.firstChild + i;
            const FolderNode& node = tree.node(index);
            // Comes before the repeated test, so a repeated folder is still visited as an entry;
            // only what lies below it is left out.
            visit(index, node);
            if (node.isFolder() &&
                (repeated.empty() || !std::binary_search(repeated.begin(), repeated.end(), index)))
                folders.push_back(index);
        }
    }
}

// Keeps the `limit` largest of what it is offered; ties go to the lower index.
class LargestKept
{
public:
    explicit LargestKept(std::size_t limit) : m_limit(limit) {}

    void offer(std::int64_t size, std::uint32_t index)
    {
        // With a limit of 0 the heap stays empty, and the code below would call top() on it.
        if (m_limit == 0)
            return;
        const Entry entry{size, index};
        if (m_heap.size() < m_limit) {
            m_heap.push(entry);
        } else if (before(entry, m_heap.top())) {
            // The heap is full and the new entry beats the weakest one, which makes room for it.
            // With a limit of 2 and sizes 5, 9, 7 offered in turn, 7 pushes out 5 and the result
            // is 9, 7.
            m_heap.pop();
            m_heap.push(entry);
        }
    }

    // Empties the heap while reading it, so a second call returns an empty list.
    [[nodiscard]] std::vector<std::uint32_t> take()
    {
        std::vector<Entry> entries;
        entries.reserve(m_heap.size());
        for (; !m_heap.empty(); m_heap.pop())
            entries.push_back(m_heap.top());
        // The heap gives its entries from last to first; the sort puts them in list order.
        std::sort(entries.begin(), entries.end(), before);
        std::vector<std::uint32_t> indices;
        indices.reserve(entries.size());
        for (const Entry& entry : entries)
            indices.push_back(entry.index);
        return indices;
    }

private:
    struct Entry
    {
        std::int64_t size;
        std::uint32_t index;
    };
    // Whether `a` comes before `b` in the list: larger, or as large with a lower index.
    static bool before(const Entry& a, const Entry& b)
    {
        return a.size != b.size ? a.size > b.size : a.index < b.index;
    }
    struct Later
    {
        // priority_queue keeps on top the element that its comparison places last. Using before()
        // as that comparison puts the smallest size there, and the highest index among equal
        // sizes, which is the entry to give up next.
        bool operator()(const Entry& a, const Entry& b) const { return before(a, b); }
    };

    std::size_t m_limit;
    std::priority_queue<Entry, std::vector<Entry>, Later> m_heap; // top: the last kept
};

std::vector<std::uint32_t>
largestMatching(const FolderTree& tree, std::uint32_t top, std::size_t limit,
                std::span<const std::uint32_t> repeated,
                const std::function<bool(std::uint32_t, const FolderNode&)>& matches)
{
    // Holds at most limit entries at a time, so memory does not grow with the number of matches.
    LargestKept kept(limit);
    forEachBelow(tree, top, repeated, [&](std::uint32_t index, const FolderNode& node) {
        if (matches(index, node))
            kept.offer(node.size(), index);
    });
    return kept.take();
}

bool sameLetter(char a, char b)
{
    // tolower() is undefined for negative values other than EOF, which bytes from 0x80 up would be
    // where char is signed.
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

// Whether all of `name` matches `pattern`, where `*` stands for any run of bytes and `?`
// for any one byte; ASCII letters match either case. Linear backtracking to the last `*`.
bool globMatches(std::string_view pattern, std::string_view name)
{
    std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // The star first stands for nothing. Its place and the current name position are
            // remembered, so that the mismatch branch can come back and let it cover more.
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || sameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // Lets the last star take one more byte and tries again behind it. For "*ab" and "aab"
            // the first try fails at the second a; resume goes from 0 to 1 and the rest then
            // matches.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up, and stars left over may stand for nothing; anything else left in the
    // pattern means no match.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace

std::uint16_t dayOf(QDate date)
{
    // 1970-01-03 is 2 days on, so 2 * kSecondsPerDay is converted; an earlier date than 1970
    // passes a negative number.
    return ModifiedDay::fromSeconds(QDate(1970, 1, 1).daysTo(date) * ModifiedDay::kSecondsPerDay);
}

std::vector<std::uint32_t> largestFiles(const FolderTree& tree, std::uint32_t top,
                                        std::size_t count, std::span<const std::uint32_t> repeated)
{
    return largestMatching(tree, top, count, repeated,
                           [](std::uint32_t, const FolderNode& node) { return !node.isFolder(); });
}

namespace {

// Totals by extension in an open-addressed table keyed in place: a million names cost a
// million probes and no allocation. Extensions that occur are few, so the table stays small.
class ExtensionTotals
{
public:
    ExtensionTotals() : m_slots(kFirstSize, kEmpty) {}

    void add(const ExtensionKey& key, std::int64_t bytes)
    {
        // Neighbouring files often share an extension, and then the table is not searched at all.
        // The test of m_last forces a search on the first call, when a default-made m_lastKey
        // could happen to equal the key.
        if (!(key == m_lastKey) || m_last == kEmpty) {
            m_last = find(key);
            m_lastKey = key;
        }
        // Entries are reached by index, not by a kept pointer, because push_back() in find() may
        // move them.
        Entry& entry = m_entries[m_last];
        ++entry.files;
        entry.bytes += bytes;
    }

    // Each extension that occurred with its totals and its kind.
    [[nodiscard]] std::vector<TypeTotal> totals(KindClassifier& kinds) const
    {
        std::vector<TypeTotal> list;
        list.reserve(m_entries.size());
        for (const Entry& entry : m_entries)
            list.push_back(
                {kinds.kindOfExtension(entry.key), entry.key.bytes(), entry.files, entry.bytes});
        return list;
    }

private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    // Must be a power of two: find() and grow() use size - 1 as a bit mask, and doubling keeps it
    // so.
    static constexpr std::size_t kFirstSize = 1024;
    struct Entry
    {
        ExtensionKey key;
        std::uint64_t files = 0;
        std::int64_t bytes = 0;
    };

    std::uint32_t find(const ExtensionKey& key)
    {
        // Probing starts at the masked hash and moves on one slot at a time, wrapping at the end.
        // It stops at the key or at the first empty slot, where the key is added.
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = key.hash() & mask;; at = (at + 1) & mask) {
            if (m_slots[at] == kEmpty) {
                m_slots[at] = std::uint32_t(m_entries.size());
                m_entries.push_back({key});
                // At most half the slots stay in use, so a probe will meet an empty one. With 1024
                // slots the 513th extension makes 1026 > 1024, and the table doubles to 2048.
                if (2 * m_entries.size() > m_slots.size())
                    grow();
                return std::uint32_t(m_entries.size() - 1);
            }
            if (m_entries[m_slots[at]].key == key)
                return m_slots[at];
        }
    }

    void grow()
    {
        // Only the slots are laid out again; the entries keep their indices, so m_last and the
        // index find() returns stay right.
        m_slots.assign(2 * m_slots.size(), kEmpty);
        const std::size_t mask = m_slots.size() - 1;
        for (std::uint32_t i = 0; i < m_entries.size(); ++i) {
            std::size_t at = m_entries[i].key.hash() & mask;
            // No keys are compared here, since each entry is already distinct.
            while (m_slots[at] != kEmpty)
                at = (at + 1) & mask;
            m_slots[at] = i;
        }
    }

    std::vector<std::uint32_t> m_slots; // indices into m_entries
    std::vector<Entry> m_entries;
    ExtensionKey m_lastKey;
    std::uint32_t m_last = kEmpty;
};

} // namespace

TypeTotals typeTotals(const FolderTree& tree, std::uint32_t top, KindClassifier& kinds,
                      std::span<const std::uint32_t> repeated)
{
    TypeTotals totals;
    ExtensionTotals byExtension;
    forEachBelow(tree, top, repeated, [&](std::uint32_t, const FolderNode& node) {
        if (node.isFolder())
            return;
        byExtension.add(ExtensionKey::of(tree.name(node)), node.size());
        totals.bytes += node.size();
    });
    // The classifier is asked once for each distinct extension, not for each file, and the totals
    // by kind are then added up from this shorter list.
    totals.extensions = byExtension.totals(kinds);
    std::array<TypeTotal, kFileKindCount> byKind{};
    for (const TypeTotal& total : totals.extensions) {
        // The kind's enum value is the array index, so each value must stay below kFileKindCount.
        TypeTotal& kind = byKind[std::size_t(total.kind)];
        kind.kind = total.kind;
        kind.files += total.files;
        kind.bytes += total.bytes;
    }
    for (const TypeTotal& kind : byKind)
        if (kind.files > 0)
            totals.kinds.push_back(kind);
    const auto larger = [](const TypeTotal& a, const TypeTotal& b) {
        // Larger totals come first; equal ones are ordered by extension.
        return a.bytes != b.bytes ? a.bytes > b.bytes : a.extension < b.extension;
    };
    std::sort(totals.kinds.begin(), totals.kinds.end(), larger);
    std::sort(totals.extensions.begin(), totals.extensions.end(), larger);
    return totals;
}

std::vector<std::uint32_t> filesOfType(const FolderTree& tree, std::uint32_t top,
                                       KindClassifier& kinds, FileKind kind,
                                       const QByteArray& extension, std::size_t limit,
                                       std::span<const std::uint32_t> repeated)
{
    // The extension is put into a made-up name, "jpg" into "x.jpg", so that both sides of the
    // comparison get their key from ExtensionKey::of().
    const ExtensionKey wanted = ExtensionKey::of(("x." + extension).toStdString());
    return largestMatching(tree, top, limit, repeated, [&](std::uint32_t, const FolderNode& node) {
        if (node.isFolder())
            return false;
        const ExtensionKey own = ExtensionKey::of(tree.name(node));
        // A null extension selects by kind; a non-null one selects by extension and ignores the
        // kind.
        return extension.isNull() ? kinds.kindOfExtension(own) == kind : own == wanted;
    });
}

AgeHistogram ageHistogram(const FolderTree& tree, std::uint32_t top, QDate today,
                          std::span<const std::uint32_t> repeated)
{
    // One pass sums the files by day; the bars then add up their days.
    std::vector<std::int64_t> bytesByDay(std::size_t(UINT16_MAX) + 1, 0);
    // Both tables have 65536 slots, one for each 16-bit day number, so no day needs a range check.
    std::vector<std::uint64_t> filesByDay(bytesByDay.size(), 0);
    forEachBelow(tree, top, repeated, [&](std::uint32_t, const FolderNode& node) {
        if (node.isFolder())
            return;
        const std::uint16_t day = tree.modifiedDay(node);
        bytesByDay[day] += node.size();
        ++filesByDay[day];
    });
    AgeHistogram histogram;
    histogram.unknownFiles = filesByDay[ModifiedDay::kUnknown];
    histogram.unknownBytes = bytesByDay[ModifiedDay::kUnknown];
    std::uint16_t oldest = 1;
    // Without a dated file this ends at UINT16_MAX with an empty slot there, and the year loop
    // below then adds no bars.
    while (oldest < UINT16_MAX && filesByDay[oldest] == 0)
        ++oldest;
    // Bars from the newest: the months, then the year of the earliest month up to it, then
    // whole years down to the oldest file's.
    const QDate thisMonth(today.year(), today.month(), 1);
    // One past the last day, hence wider than 16 bits. The newest bar therefore reaches to day
    // 65535 and also takes in files dated after the current month.
    std::uint32_t end = std::uint32_t(UINT16_MAX) + 1;
    for (int month = 0; month < 12; ++month) {
        const QDate first = thisMonth.addMonths(-month);
        histogram.bars.push_back(
            {first.toString(QStringLiteral("yyyy-MM")), dayOf(first), std::uint16_t(end - 1)});
        // The next older bar ends the day before this one starts, so the bars neither overlap nor
        // leave gaps.
        end = histogram.bars.back().fromDay;
    }
    const QDate earliest = thisMonth.addMonths(-11);
    // For May 2024 the earliest month is June 2023, so the first year bar is 2023 and holds
    // January to May. For December 2024 it is January 2024, which leaves nothing of that year, and
    // the bars go on with 2023.
    for (int year = earliest.month() == 1 ? earliest.year() - 1 : earliest.year();
         filesByDay[oldest] != 0 && end > oldest && year >= 1970; --year) {
        const std::uint16_t from = dayOf(QDate(year, 1, 1));
        histogram.bars.push_back({QString::number(year), from, std::uint16_t(end - 1)});
        end = from;
    }
    for (AgeBar& bar : histogram.bars)
        for (std::uint32_t day = std::max<std::uint32_t>(bar.fromDay, 1); day <= bar.toDay; ++day) {
            bar.files += filesByDay[day];
            bar.bytes += bytesByDay[day];
        }
    return histogram;
}

std::vector<std::uint32_t> filesOlderThan(const FolderTree& tree, std::uint32_t top,
                                          std::uint16_t day, std::size_t limit,
                                          std::span<const std::uint32_t> repeated)
{
    return largestMatching(tree, top, limit, repeated, [&](std::uint32_t, const FolderNode& node) {
        const std::uint16_t modified = tree.modifiedDay(node);
        // The unknown marker is an ordinary number in the same range, so it is ruled out by name
        // before the comparison. A file from the given day itself is not older.
        return !node.isFolder() && modified != ModifiedDay::kUnknown && modified < day;
    });
}

std::vector<std::uint32_t> searchNames(const FolderTree& tree, std::uint32_t top,
                                       const QString& pattern, std::size_t limit,
                                       std::span<const std::uint32_t> repeated)
{
    const std::string wanted = pattern.toStdString();
    // An empty text would be found in each non-empty name, so it returns nothing instead.
    if (wanted.empty())
        return {};
    // One wildcard switches from finding the text anywhere to matching the whole name: "me" finds
    // "ReadMe.txt", while "me*" does not.
    if (pattern.contains(u'*') || pattern.contains(u'?'))
        return largestMatching(tree, top, limit, repeated,
                               [&](std::uint32_t, const FolderNode& node) {
                                   return globMatches(wanted, tree.name(node));
                               });
    return largestMatching(tree, top, limit, repeated, [&](std::uint32_t, const FolderNode& node) {
        const std::string_view name = tree.name(node);
        // search() returns the end when the text does not occur. Folders are not filtered out, so
        // they are found by name as well as files.
        return std::search(name.begin(), name.end(), wanted.begin(), wanted.end(), sameLetter) !=
               name.end();
    });
}
