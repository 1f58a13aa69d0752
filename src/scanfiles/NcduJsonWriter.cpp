// SPDX-License-Identifier: GPL-3.0-or-later
#include "NcduJsonWriter.h"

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

struct Level
{
    const FolderNode* node;
    std::uint32_t nextRow;
};

} // namespace

NcduJsonWriter::NcduJsonWriter(std::FILE* out, std::size_t bufferBytes)
    : m_out(out), m_capacity(std::max<std::size_t>(bufferBytes, 16)),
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
    std::vector<Level> stack{{&root, 0}};
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.nextRow == tree.childCount(*level.node)) {
            put(']');
            stack.pop_back();
            continue;
        }
        const FolderNode& child = tree.node(level.node->firstChild + level.nextRow++);
        put(",\n");
        if (child.isFolder()) {
            put('[');
            stack.push_back({&child, 0});
        }
        writeEntry(tree, child, tree.name(child));
    }
    put("]\n");
    return finish();
}

bool NcduJsonWriter::finish()
{
    flush();
    if (m_failed)
        errno = m_error; // a failure long before the end still says why
    return !m_failed && std::fflush(m_out) == 0;
}

bool NcduJsonWriter::rewind(std::uint64_t position)
{
    if (position >= m_flushed) {
        m_used = std::size_t(position - m_flushed);
        return true;
    }
    m_used = 0;
    m_flushed = position;
    if (std::fflush(m_out) != 0 || ::ftruncate(::fileno(m_out), off_t(position)) != 0 ||
        std::fseek(m_out, long(position), SEEK_SET) != 0)
        fail();
    return !m_failed;
}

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
    put(",\"exclude\":[");
    for (std::size_t i = 0; i < options.excludePatterns.size(); ++i) {
        put(i == 0 ? "\"" : ",\"");
        putEscaped(options.excludePatterns[i]);
        put('"');
    }
    put(']');
    // Written only when given, so that other scans' headers stay as they were.
    for (std::size_t i = 0; i < options.excludePaths.size(); ++i) {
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

void NcduJsonWriter::writeEntry(const FolderTree& tree, const FolderNode& node,
                                std::string_view name)
{
    writeRecord({name, tree.ownFigures(node), tree.otherDevice(node), tree.hardLink(node),
                 !node.isFolder() && (node.flags() & FolderNode::kNotRegular) != 0,
                 tree.hasReadError(node), modifiedTime(tree.modifiedDay(node))});
}

void NcduJsonWriter::writeRecord(const Record& record)
{
    put("{\"name\":\"");
    putEscaped(record.name);
    put('"');
    putField("asize", record.own.apparent);
    putField("dsize", record.own.disk);
    if (record.device)
        putField("dev", std::int64_t(*record.device));
    if (record.link) {
        putField("ino", std::int64_t(record.link->inode));
        putField("nlink", record.link->links);
        putFlag("hlnkc", true);
    }
    if (record.notRegular)
        putFlag("notreg", true);
    if (record.readError)
        putFlag("read_error", true);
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

// ,"key":true
void NcduJsonWriter::putFlag(std::string_view key, bool value)
{
    put(",\"");
    put(key);
    put(value ? "\":true" : "\":false");
}

void NcduJsonWriter::putInPieces(std::string_view text)
{
    while (!text.empty()) {
        if (m_used == m_capacity)
            flush();
        const std::size_t count = std::min(text.size(), m_capacity - m_used);
        std::memcpy(m_buffer.get() + m_used, text.data(), count);
        m_used += count;
        text.remove_prefix(count);
    }
}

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
    if (m_used != 0 && !m_failed && std::fwrite(m_buffer.get(), 1, m_used, m_out) != m_used)
        fail();
    m_flushed += m_used;
    m_used = 0;
}

void NcduJsonWriter::fail()
{
    m_error = errno;
    m_failed = true;
}
