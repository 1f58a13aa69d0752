// SPDX-License-Identifier: GPL-3.0-or-later
#include "NcduJsonWriter.h"

#include "ScanFileEntry.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// Control bytes, DEL, the quote and the backslash; every other byte is written as it is.
constexpr std::array<bool, 256> kNeedsEscape = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c)
        table[c] = true;
    table[0x7f] = table['"'] = table['\\'] = true;
    return table;
}();

// ncdu's short escapes; other control bytes become \u00XX.
char shortEscape(unsigned char c)
{
    switch (c) {
    case '\n':
        return 'n';
    case '\r':
        return 'r';
    case '\b':
        return 'b';
    case '\t':
        return 't';
    case '\f':
        return 'f';
    case '\\':
        return '\\';
    case '"':
        return '"';
    default:
        return 0;
    }
}

// One open folder on the path from the root to the place being written. `nextRow` counts its
// children already begun; they lie side by side in the tree, so the next one is at firstChild +
// nextRow.
struct Level
{
    const FolderNode* node;
    std::uint32_t nextRow;
};

} // namespace

// At least 16 bytes, since put(char) stores a byte right after a flush without checking again,
// which a capacity of 0 would not allow.
NcduJsonWriter::NcduJsonWriter(std::FILE* out, std::size_t bufferBytes)
    : m_out(out), m_capacity(std::max<std::size_t>(bufferBytes, 16)),
      m_buffer(std::make_unique_for_overwrite<char[]>(m_capacity))
{
}

// m_out stays null here, and that is how finish(), rewind() and putBlock() tell the two kinds of
// output apart.
NcduJsonWriter::NcduJsonWriter(BufferSink& sink, std::size_t bufferBytes)
    : m_sink(&sink), m_capacity(std::max<std::size_t>(bufferBytes, 16)),
      m_buffer(std::make_unique_for_overwrite<char[]>(m_capacity))
{
}

bool NcduJsonWriter::write(const FolderTree& tree, std::string_view rootPath,
                           std::int64_t timestamp, const ScanOptions& options, bool stopped)
{
    const FolderNode& root = tree.node(tree.root().index());
    ScanOptions recorded = options;
    recorded.diskUsage = tree.countsDiskUsage();
    recorded.hardLinksOnce = tree.countsLinksOnce();
    writeHeader(timestamp, recorded, root.size(), stopped || tree.stopped());
    put('[');
    writeEntry(tree, root, rootPath);
    // The root's own object is already written, so its level starts at its first child. A folder's
    // '[' goes out before its object, and the matching ']' when its level is popped.
    std::vector<Level> stack{{&root, 0}};
    while (!stack.empty()) {
        // This reference is invalid after the push_back() below, so nextRow has to be advanced
        // before it. `child` refers into the tree and stays valid.
        Level& level = stack.back();
        if (level.nextRow == tree.childCount(*level.node)) {
            put(']');
            stack.pop_back();
            continue;
        }
        const FolderNode& child = tree.node(level.node->firstChild + level.nextRow++);
        // No first-child case is needed: the folder's own object comes first in its array, so a
        // comma is right before each child. An empty folder gives just [{...}].
        put(",\n");
        if (child.isFolder()) {
            put('[');
            stack.push_back({&child, 0});
        }
        writeEntry(tree, child, tree.name(child));
    }
    // Closes the outermost array, which writeHeader() opened and left open.
    put("]\n");
    return finish();
}

bool NcduJsonWriter::finish()
{
    flush();
    if (m_failed)
        errno = m_error; // a failure long before the end still says why
    return !m_failed && (!m_out || std::fflush(m_out) == 0);
}

bool NcduJsonWriter::rewind(std::uint64_t position)
{
    // The position is still in the buffer, so moving the fill mark back is enough: with 100 bytes
    // flushed and 40 buffered, rewind(120) keeps 20. `position` must not be beyond position().
    if (position >= m_flushed) {
        m_used = std::size_t(position - m_flushed);
        return true;
    }
    if (!m_out) { // what was handed over stays
        errno = ESPIPE;
        fail();
        return false;
    }
    // All buffered bytes lie after `position`, so they are dropped unwritten. The stream is
    // flushed before the cut, or bytes held by stdio could land behind it; the seek is needed
    // because ftruncate() leaves the file offset where it was, and the next write would leave a
    // gap.
    m_used = 0;
    m_flushed = position;
    if (std::fflush(m_out) != 0 || ::ftruncate(::fileno(m_out), off_t(position)) != 0 ||
        std::fseek(m_out, long(position), SEEK_SET) != 0)
        fail();
    return !m_failed;
}

// Leaves the outer array open for the entries, so a caller that uses the pieces itself has to put
// the final ']' after the root's array.
void NcduJsonWriter::writeHeader(std::int64_t timestamp, const ScanOptions& options,
                                 std::int64_t total, bool stopped, std::uint64_t* totalAt)
{
    put("[1,2,{\"progname\":\"dunmarrow-scan\",\"progver\":\"" DUNMARROW_VERSION
        "\",\"timestamp\":");
    putNumber(timestamp);
    put(",\"dunmarrow\":{\"total\":");
    if (totalAt)
        *totalAt = position();
    putNumber(total);
    putFlag("follow-symlinks", options.followLinks);
    putFlag("hard-links-once", options.hardLinksOnce);
    putFlag("disk-usage", options.diskUsage);
    putFlag("one-file-system", options.oneFileSystem);
    if (stopped)
        putFlag("stopped", true);
    // The list is written even when empty, as []. Each round opens its own quote, with a comma
    // from the second on: patterns a and b give ["a","b"].
    put(",\"exclude\":[");
    for (std::size_t i = 0; i < options.excludePatterns.size(); ++i) {
        put(i == 0 ? "\"" : ",\"");
        putEscaped(options.excludePatterns[i]);
        put('"');
    }
    put(']');
    // Written only when given, so that other scans' headers stay as they were.
    for (std::size_t i = 0; i < options.excludePaths.size(); ++i) {
        // The first round writes the key and the last closes the list; a single path is both,
        // giving ,"exclude-paths":["p"].
        put(i == 0 ? ",\"exclude-paths\":[\"" : ",\"");
        putEscaped(options.excludePaths[i]);
        put(i + 1 == options.excludePaths.size() ? "\"]" : "\"");
    }
    put("}},\n");
}

namespace {

// A tree keeps the day only: its first second stands for the time.
std::optional<std::int64_t> modifiedTime(std::uint16_t day)
{
    if (day == ModifiedDay::kUnknown)
        return std::nullopt;
    return ModifiedDay::toSeconds(day);
}

} // namespace

// Goes through the same Record as streamed entries, which keeps the bytes equal. The values are
// given by position, so their order has to follow the fields of Record.
void NcduJsonWriter::writeEntry(const FolderTree& tree, const FolderNode& node,
                                std::string_view name)
{
    writeRecord({name, tree.ownFigures(node), tree.otherDevice(node), tree.hardLink(node),
                 !node.isFolder() && (node.flags() & FolderNode::kNotRegular) != 0,
                 tree.hasReadError(node), modifiedTime(tree.modifiedDay(node))});
}

namespace {

// How many characters to_chars() gives for `value`.
std::size_t digitCount(std::uint64_t value);
std::size_t digitCount(std::int64_t value)
{
    // Negating in unsigned arithmetic also works for INT64_MIN, whose magnitude no int64_t can
    // hold.
    const std::uint64_t magnitude = value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value);
    return (value < 0 ? 1 : 0) + digitCount(magnitude);
}

std::size_t digitCount(std::uint64_t magnitude)
{
    static constexpr std::uint64_t kPowers[] = {1U,
                                                10U,
                                                100U,
                                                1000U,
                                                10000U,
                                                100000U,
                                                1000000U,
                                                10000000U,
                                                100000000U,
                                                1000000000U,
                                                10000000000U,
                                                100000000000U,
                                                1000000000000U,
                                                10000000000000U,
                                                100000000000000U,
                                                1000000000000000U,
                                                10000000000000000U,
                                                100000000000000000U,
                                                1000000000000000000U,
                                                10000000000000000000U};
    // Bits to decimal digits: 1233 / 4096 is just above log10(2).
    // (magnitude | 1 has as many digits, and one for 0.)
    const std::uint64_t odd = magnitude | 1;
    // __builtin_clzll() is undefined for 0, which the set low bit rules out.
    const int bits = 64 - __builtin_clzll(odd);
    // The guess is the digit count or one less, and the table decides: 999 and 1000 both have 10
    // bits and guess 3, but only 1000 reaches kPowers[3] and gets 4 digits. 64 bits guess 19, the
    // last index of the table.
    const auto guess = std::size_t((bits * 1233) >> 12);
    return guess + (odd >= kPowers[guess] ? 1 : 0);
}

} // namespace

// The text holds the record's keys in the writer's order with the record's values, and its
// name no escape; each of its parts is then at least as long as the writer's (white space,
// leading zeros, escapes in keys and "false" only add), so the same length means the same
// bytes. A name byte the writer escapes is the one case where the text is shorter: refused.
bool NcduJsonWriter::writesAs(const Record& record, std::string_view text, std::uint16_t keys)
{
    // These three keys are written for every record. The name a with sizes 5 and 0 makes 9 + 1 + 1
    // + 9 + 1 + 9 + 1 + 1 = 32 bytes.
    std::uint16_t written = EntryKey::name | EntryKey::asize | EntryKey::dsize;
    // {"name":"N","asize":A,"dsize":D}
    std::size_t length = 9 + record.name.size() + 1 + 9 + digitCount(record.own.apparent) + 9 +
                         digitCount(record.own.disk) + 1;
    if (record.device) {
        written |= EntryKey::dev;
        length += 7 + digitCount(std::uint64_t(*record.device)); // ,"dev":N
    }
    if (record.link) {
        written |= EntryKey::ino | EntryKey::nlink | EntryKey::hlnkc;
        // ,"ino":I,"nlink":L,"hlnkc":true
        length += 7 + digitCount(std::uint64_t(record.link->inode)) + 9 +
                  digitCount(std::int64_t(record.link->links)) + 13;
    }
    if (record.notRegular) {
        written |= EntryKey::notreg;
        length += 14; // ,"notreg":true
    }
    if (record.readError) {
        written |= EntryKey::readError;
        length += 18; // ,"read_error":true
    }
    // Clamped to 0 just as writeRecord() does; the two have to agree or the length is wrong.
    if (record.modified) {
        written |= EntryKey::mtime;
        length += 9 + digitCount(std::max<std::int64_t>(*record.modified, 0)); // ,"mtime":M
    }
    // The length alone would not do: ,"notreg":true and ,"dev":1234567 are both 14 bytes.
    if (written != keys || length != text.size())
        return false;
    return std::none_of(record.name.begin(), record.name.end(),
                        [](char c) { return kNeedsEscape[static_cast<unsigned char>(c)]; });
}

// The order of the keys and the conditions for writing them are mirrored in writesAs() and in the
// bits of EntryKey, so a change here has to be made there as well.
void NcduJsonWriter::writeRecord(const Record& record)
{
    put("{\"name\":\"");
    putEscaped(record.name);
    put('"');
    putField("asize", record.own.apparent);
    putField("dsize", record.own.disk);
    if (record.device)
        putField("dev", std::uint64_t(*record.device)); // unsigned, as the reader takes it
    if (record.link) {
        putField("ino", std::uint64_t(record.link->inode));
        putField("nlink", std::int64_t(record.link->links));
        putFlag("hlnkc", true);
    }
    if (record.notRegular)
        putFlag("notreg", true);
    if (record.readError)
        putFlag("read_error", true);
    // A time before the epoch becomes 0, which ScanFileEntry::modified() reads back as no time.
    if (record.modified)
        putField("mtime", std::max<std::int64_t>(*record.modified, 0));
    put('}');
}

// ,"key":value
void NcduJsonWriter::putField(std::string_view key, std::int64_t value)
{
    put(",\"");
    put(key);
    put("\":");
    putNumber(value);
}

// A separate overload because device and inode numbers may exceed INT64_MAX and would come out
// negative as signed. The longest value has 20 digits, which fits.
void NcduJsonWriter::putField(std::string_view key, std::uint64_t value)
{
    put(",\"");
    put(key);
    put("\":");
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    put(std::string_view(digits, std::size_t(end - digits)));
}

// ,"key":true
void NcduJsonWriter::putFlag(std::string_view key, bool value)
{
    put(",\"");
    put(key);
    put(value ? "\":true" : "\":false");
}

void NcduJsonWriter::putBlock(std::string_view bytes)
{
    // A sink only takes whole buffers, so its blocks are copied whatever their size. With the
    // default buffer of 1 MiB, blocks from 256 KiB on go straight to the stream.
    if (bytes.size() < m_capacity / 4 || !m_out)
        return put(bytes);
    // What was put earlier has to reach the stream before the block does.
    flush();
    if (!m_failed && std::fwrite(bytes.data(), 1, bytes.size(), m_out) != bytes.size())
        fail();
    m_flushed += bytes.size();
}

void NcduJsonWriter::putInPieces(std::string_view text)
{
    // Fills the free room, then whole buffers: with 16 bytes of capacity and 10 used, 30 bytes go
    // in as 6, 16 and 8. A flush empties the buffer even after a failure, so the loop ends.
    while (!text.empty()) {
        if (m_used == m_capacity)
            flush();
        const std::size_t count = std::min(text.size(), m_capacity - m_used);
        std::memcpy(m_buffer.get() + m_used, text.data(), count);
        m_used += count;
        text.remove_prefix(count);
    }
}

// Copies the stretches between escaped bytes in one go; runStart is the first byte not yet
// written.
void NcduJsonWriter::putEscaped(std::string_view text)
{
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!kNeedsEscape[c])
            continue;
        put(text.substr(runStart, i - runStart));
        runStart = i + 1;
        put('\\');
        if (const char letter = shortEscape(c)) {
            put(letter);
            continue;
        }
        static constexpr char kHex[] = "0123456789abcdef";
        put("u00");
        put(kHex[c >> 4]);
        put(kHex[c & 0xf]);
    }
    put(text.substr(runStart));
}

void NcduJsonWriter::putNumber(std::int64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    put(std::string_view(digits, std::size_t(end - digits)));
}

void NcduJsonWriter::flush()
{
    // An empty buffer is not handed over, and after a failure nothing more is sent.
    if (m_sink && m_used != 0 && !m_failed) {
        m_buffer = m_sink->exchange(std::move(m_buffer), m_used);
        if (!m_buffer) {
            // put() writes into m_buffer without checking it, so there has to be one even after
            // the sink gave none back.
            m_buffer = std::make_unique_for_overwrite<char[]>(m_capacity); // to go on into
            fail();
        }
    } else if (m_out && m_used != 0 && !m_failed &&
               std::fwrite(m_buffer.get(), 1, m_used, m_out) != m_used) {
        fail();
    }
    // Counted after a failure as well, so callers can go on putting and learn of it from finish().
    m_flushed += m_used;
    m_used = 0;
}

void NcduJsonWriter::fail()
{
    m_error = errno;
    m_failed = true;
}
