// SPDX-License-Identifier: GPL-3.0-or-later
#include "NcduJsonWriter.h"

#include <array>
#include <charconv>
#include <cstring>

namespace {

constexpr std::size_t kBufferBytes = 1 << 20;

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

NcduJsonWriter::NcduJsonWriter(std::FILE* out) : m_out(out), m_buffer(kBufferBytes) {}

bool NcduJsonWriter::write(const FolderTree& tree, std::string_view rootPath,
                           std::int64_t timestamp)
{
    writeHeader(timestamp);
    const FolderNode& root = tree.node(tree.root().index());
    put('[');
    writeEntry(root, rootPath);
    std::vector<Level> stack{{&root, 0}};
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.nextRow == level.node->childCount) {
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
        writeEntry(child, tree.name(child));
    }
    put("]\n");
    flush();
    return !m_failed && std::fflush(m_out) == 0;
}

void NcduJsonWriter::writeHeader(std::int64_t timestamp)
{
    put("[1,2,{\"progname\":\"dunmarrow-scan\",\"progver\":\"" DUNMARROW_VERSION
        "\",\"timestamp\":");
    putNumber(timestamp);
    put("},\n");
}

void NcduJsonWriter::writeEntry(const FolderNode& node, std::string_view name)
{
    put("{\"name\":\"");
    putEscaped(name);
    put('"');
    if (!node.isFolder()) {
        put(",\"asize\":");
        putNumber(node.size);
    }
    put('}');
}

void NcduJsonWriter::putInPieces(std::string_view text)
{
    while (!text.empty()) {
        if (m_used == m_buffer.size())
            flush();
        const std::size_t count = std::min(text.size(), m_buffer.size() - m_used);
        std::memcpy(m_buffer.data() + m_used, text.data(), count);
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
    if (m_used != 0 && !m_failed && std::fwrite(m_buffer.data(), 1, m_used, m_out) != m_used)
        m_failed = true;
    m_used = 0;
}
