// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScanFileInput.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the cursor is in the (uncompressed) text.
struct TextPlace
{
    std::uint64_t offset = 0; // from 0
    std::uint64_t line = 1;   // from 1
    std::uint64_t column = 1; // from 1, in bytes
};

// Why the text is not what was expected; thrown by JsonCursor and caught by the reader.
struct JsonFailure
{
    TextPlace place;
    std::string expected; // empty when `problem` says it all
    std::string found;
    std::string problem;
};

// The lexical layer of a streaming JSON reader: buffered bytes with their place, and the
// tokens the ncdu format uses. Every expect-style call skips white space first and throws
// JsonFailure at the offending place. Not thread-safe.
class JsonCursor
{
public:
    static constexpr int kEnd = -1;
    static constexpr std::size_t kBufferBytes = 1 << 18;
    static constexpr std::size_t kFirstBytes = 1 << 12;

    explicit JsonCursor(ScanFileInput& input);

    [[nodiscard]] int peek()
    {
        if (m_pos == m_end && !refill())
            return kEnd;
        return static_cast<unsigned char>(m_buffer[m_pos]);
    }
    [[nodiscard]] int peekAfterSpace()
    {
        skipSpace();
        return peek();
    }
    void advance()
    {
        if (m_buffer[m_pos++] == '\n') {
            ++m_line;
            m_lineStart = m_consumed + m_pos;
        }
    }
    [[nodiscard]] TextPlace place() const;
    // The offset from the start, and the text from `offset` to here where the buffer still
    // holds all of it (else empty): valid until the cursor reads on.
    [[nodiscard]] std::uint64_t offset() const { return m_consumed + m_pos; }
    [[nodiscard]] std::string_view textSince(std::uint64_t offset) const
    {
        if (offset < m_consumed)
            return {};
        return {m_buffer.get() + (offset - m_consumed), std::size_t(m_consumed + m_pos - offset)};
    }

    void skipSpace();
    void expect(char token, const char* what);
    // Consumes `token` if it comes next (after white space).
    [[nodiscard]] bool take(char token)
    {
        if (peekAfterSpace() != static_cast<unsigned char>(token))
            return false;
        advance();
        return true;
    }
    [[noreturn]] void fail(const std::string& expected);
    [[noreturn]] void failAt(const TextPlace& place, const std::string& expected,
                             const std::string& found);
    [[noreturn]] void failWith(const std::string& problem);

    // A string into `out`; false when it held more than `limit` bytes (the rest is read
    // and dropped, so memory stays bounded).
    [[nodiscard]] bool readString(std::string& out, std::size_t limit, const char* what);
    // A non-negative whole number; negative, fractional and too large numbers fail.
    [[nodiscard]] std::uint64_t readUnsigned(std::string_view what);
    // A plain whole number of 0 or more below 2^64; any other value (a fraction, an
    // exponent, a sign, a larger number, a text) is skipped and gives nullopt. For figures
    // a file may write in more than one way and that are not worth failing over.
    [[nodiscard]] std::optional<std::uint64_t> readWholeOrSkip();
    [[nodiscard]] bool readBool(const char* what);
    // Any JSON value, nested to any depth, without recursion.
    void skipValue();

private:
    [[nodiscard]] bool refill();
    [[nodiscard]] std::string describeNext();
    void readEscape(std::string& out, std::size_t limit, bool& fits);
    [[nodiscard]] std::uint32_t readHex4();
    [[nodiscard]] std::uint32_t readCodePoint();
    void readLiteral(const char* literal, const char* what);
    void skipKey();
    void skipScalar();
    void skipNumber();
    [[nodiscard]] bool openContainer();
    [[nodiscard]] bool closeOrContinue();

    ScanFileInput& m_input;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    std::uint64_t m_consumed = 0; // bytes before the buffer's start
    std::uint64_t m_line = 1;
    std::uint64_t m_lineStart = 0; // offset of the current line's first byte
    std::string m_skipped;         // scratch for skipped strings (stays empty)
    std::vector<char> m_open;      // closers of the containers skipValue is inside
};
