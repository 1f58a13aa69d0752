// SPDX-License-Identifier: GPL-3.0-or-later
#include "JsonCursor.h"

#include <cstdio>
#include <cstring>

namespace {

// Reads JSON from a ScanFileInput piece by piece, the caller asking for each value in turn, so no
// document is built in memory. refill() replaces the buffer while running totals keep place()
// exact across pieces. Wrong input leaves through a thrown JsonFailure, so the readers return only
// after a value was consumed. Values nobody wants go through skipValue(), which still checks their
// structure.
bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

// Adds a piece whole or not at all, and after the first refusal nothing more. With a limit of 4
// and "abc" held, a two-byte piece is refused and so is a single byte after it, so `out` is a
// beginning of the text without gaps.
void append(std::string& out, const char* bytes, std::size_t count, std::size_t limit, bool& fits)
{
    if (!fits)
        return;
    if (out.size() + count > limit) {
        fits = false;
        return;
    }
    out.append(bytes, count);
}

// Encodes one code point and appends its bytes in one call, so the limit cannot split it. U+00E9
// takes the second branch: 0xc0 | 3 and 0x80 | 0x29 give c3 a9.
void appendUtf8(std::string& out, std::uint32_t code, std::size_t limit, bool& fits)
{
    char bytes[4];
    std::size_t count = 0;
    if (code < 0x80) {
        bytes[count++] = char(code);
    } else if (code < 0x800) {
        bytes[count++] = char(0xc0 | (code >> 6));
        bytes[count++] = char(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        bytes[count++] = char(0xe0 | (code >> 12));
        bytes[count++] = char(0x80 | ((code >> 6) & 0x3f));
        bytes[count++] = char(0x80 | (code & 0x3f));
    } else {
        bytes[count++] = char(0xf0 | (code >> 18));
        bytes[count++] = char(0x80 | ((code >> 12) & 0x3f));
        bytes[count++] = char(0x80 | ((code >> 6) & 0x3f));
        bytes[count++] = char(0x80 | (code & 0x3f));
    }
    append(out, bytes, count, limit, fits);
}

// Gives 0 for anything that is not a one-letter escape, including 'u', which readEscape() handles
// next. No short escape stands for NUL, so 0 is free to mean this.
char shortEscape(int c)
{
    switch (c) {
    case '"':
    case '\\':
    case '/':
        return char(c);
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    default:
        return 0;
    }
}

} // namespace

JsonCursor::JsonCursor(ScanFileInput& input) : m_input(input), m_buffer(new char[kBufferBytes]) {}

bool JsonCursor::refill()
{
    // The first piece is small: many readers want only the header and the root.
    const std::size_t piece = m_consumed == 0 && m_end == 0 ? kFirstBytes : kBufferBytes;
    // Must come before m_end is reset: the finished piece is added to the total, which keeps
    // m_consumed + m_pos the offset in the whole input.
    m_consumed += m_end;
    m_pos = m_end = 0;
    const long count = m_input.read(m_buffer.get(), piece);
    // failWith() throws, so a negative count never reaches the cast below. The buffer counts as
    // empty by now, so the reported place is the end of what was read.
    if (count < 0)
        failWith(m_input.problem());
    m_end = std::size_t(count);
    return count > 0;
}

TextPlace JsonCursor::place() const
{
    // The offset counts from 0 and the column from 1, in bytes: offset 105 on a line that starts
    // at 100 is column 6.
    const std::uint64_t offset = m_consumed + m_pos;
    return {offset, m_line, offset - m_lineStart + 1};
}

std::string JsonCursor::describeNext()
{
    const int c = peek();
    if (c == kEnd)
        return "end of file";
    char text[16];
    if (c >= 0x20 && c < 0x7f)
        std::snprintf(text, sizeof text, "'%c'", c);
    else
        std::snprintf(text, sizeof text, "byte 0x%02x", c);
    return text;
}

void JsonCursor::skipSpace()
{
    for (int c = peek(); c == ' ' || c == '\n' || c == '\r' || c == '\t'; c = peek())
        advance();
}

void JsonCursor::expect(char token, const char* what)
{
    // The token is consumed only after it matched, so a failure names the place and the byte that
    // stood there instead.
    if (peekAfterSpace() != static_cast<unsigned char>(token))
        fail(what);
    advance();
}

void JsonCursor::fail(const std::string& expected)
{
    const TextPlace here = place();
    failAt(here, expected, describeNext());
}

void JsonCursor::failAt(const TextPlace& place, const std::string& expected,
                        const std::string& found)
{
    throw JsonFailure{place, expected, found, {}};
}

void JsonCursor::failWith(const std::string& problem)
{
    // Unlike fail(), this does not peek at the next byte, so refill() can use it when reading
    // itself has failed.
    throw JsonFailure{place(), {}, {}, problem};
}

// Returns false when the decoded text exceeds `limit`, but reads on to the closing quote either
// way, so the caller can carry on after an overlong text.
bool JsonCursor::readString(std::string& out, std::size_t limit, const char* what)
{
    expect('"', what);
    out.clear();
    bool fits = true;
    for (;;) {
        if (peek() == kEnd)
            fail("'\"' closing the text");
        // The run up to the next quote, backslash or control byte holds no line feed.
        const char* run = m_buffer.get() + m_pos;
        // `run` points into the buffer, which the next refill() overwrites, so the run is appended
        // before the loop peeks again.
        const std::size_t available = m_end - m_pos;
        std::size_t length = 0;
        while (length < available) {
            const auto c = static_cast<unsigned char>(run[length]);
            if (c == '"' || c == '\\' || c < 0x20)
                break;
            ++length;
        }
        append(out, run, length, limit, fits);
        m_pos += length;
        // The buffer ended inside the text; the loop goes on with the next piece, so a text may be
        // longer than the buffer.
        if (length == available)
            continue;
        const int c = peek();
        if (c < 0x20)
            fail("a control character written as an escape");
        advance();
        if (c == '"')
            return fits;
        readEscape(out, limit, fits);
    }
}

void JsonCursor::readEscape(std::string& out, std::size_t limit, bool& fits)
{
    const int c = peek();
    if (const char plain = shortEscape(c)) {
        advance();
        append(out, &plain, 1, limit, fits);
        return;
    }
    if (c != 'u')
        fail("an escape: \\\" \\\\ \\/ \\b \\f \\n \\r \\t or \\uXXXX");
    advance();
    appendUtf8(out, readCodePoint(), limit, fits);
}

// After "\u": one escape, or a surrogate pair of two; gives the code point.
std::uint32_t JsonCursor::readCodePoint()
{
    // Marks the first hexadecimal digit, so an error about the value points at the escape rather
    // than behind it.
    const TextPlace start = place();
    const std::uint32_t first = readHex4();
    if (first == 0)
        failAt(start, "a character other than NUL", "\\u0000");
    if (first >= 0xdc00 && first <= 0xdfff)
        failAt(start, "a high surrogate before a low one (names must be valid Unicode)",
               "a lone low surrogate");
    if (first < 0xd800 || first > 0xdbff)
        return first;
    if (peek() != '\\')
        fail("a low surrogate escape \\uDC00-\\uDFFF after a high surrogate");
    advance();
    if (peek() != 'u')
        fail("a low surrogate escape \\uDC00-\\uDFFF after a high surrogate");
    advance();
    const TextPlace second = place();
    const std::uint32_t low = readHex4();
    if (low < 0xdc00 || low > 0xdfff)
        failAt(second, "a low surrogate \\uDC00-\\uDFFF after a high surrogate", "another escape");
    // Each surrogate carries ten bits: d83d and de00 give 0x10000 + 0xf400 + 0x200 = 0x1f600.
    return 0x10000 + ((first - 0xd800) << 10) + (low - 0xdc00);
}

std::uint32_t JsonCursor::readHex4()
{
    // Takes exactly four digits in either case, so the value is at most 0xffff: "00e9" gives 0xe9.
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const int c = peek();
        int digit = -1;
        if (isDigit(c))
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            fail("four hexadecimal digits after \\u");
        advance();
        value = value * 16 + std::uint32_t(digit);
    }
    return value;
}

std::uint64_t JsonCursor::readUnsigned(std::string_view what)
{
    int c = peekAfterSpace();
    if (c == '-')
        failAt(place(), std::string(what) + " of 0 or more", "a negative number");
    if (!isDigit(c))
        fail(std::string(what));
    const TextPlace first = place();
    std::uint64_t value = 0;
    for (; isDigit(c); c = peek()) {
        const auto digit = std::uint64_t(c - '0');
        // Tests before multiplying, as the product could wrap. At 1844674407370955161 a further
        // digit 5 still gives UINT64_MAX, while 6 is refused. The error points at the number's
        // first digit.
        if (value > (UINT64_MAX - digit) / 10)
            failAt(first, std::string(what) + " below 2^64", "a larger number");
        value = value * 10 + digit;
        advance();
    }
    if (c == '.' || c == 'e' || c == 'E')
        failAt(first, std::string(what) + " as a whole number", "a fraction or an exponent");
    return value;
}

// The lenient counterpart of readUnsigned(): a value of another kind, a negative number, a
// fraction, an exponent or a number of 2^64 or more gives nothing instead of failing, provided it
// can be skipped. The cursor ends up behind the value.
std::optional<std::uint64_t> JsonCursor::readWholeOrSkip()
{
    int c = peekAfterSpace();
    if (!isDigit(c)) {
        skipValue();
        return std::nullopt;
    }
    std::uint64_t value = 0;
    bool fits = true;
    for (; isDigit(c); c = peek()) {
        const auto digit = std::uint64_t(c - '0');
        // Once the number is too large, `fits` stays false, but the remaining digits are still
        // consumed.
        fits = fits && value <= (UINT64_MAX - digit) / 10;
        value = fits ? value * 10 + digit : 0;
        advance();
    }
    const auto partOfNumber = [](int at) {
        return isDigit(at) || at == '.' || at == 'e' || at == 'E' || at == '+' || at == '-';
    };
    if (partOfNumber(c)) {
        // The first digits of 1.5 or 1e3 are no whole number, so the rest is consumed and the
        // value dropped.
        for (; partOfNumber(c); c = peek())
            advance();
        return std::nullopt;
    }
    return fits ? std::optional(value) : std::nullopt;
}

bool JsonCursor::readBool(const char* what)
{
    const int c = peekAfterSpace();
    if (c == 't') {
        readLiteral("true", what);
        return true;
    }
    if (c == 'f') {
        readLiteral("false", what);
        return false;
    }
    // fail() throws, so this path returns no value.
    fail(what);
}

void JsonCursor::readLiteral(const char* literal, const char* what)
{
    // Stops at the first byte that differs: for "trap" read as "true", the error points at the
    // 'a'.
    for (const char* p = literal; *p; ++p) {
        if (peek() != static_cast<unsigned char>(*p))
            fail(what);
        advance();
    }
}

// Keeps the closers still awaited in m_open instead of calling itself, so deep nesting does not
// use up the call stack. For [1,{"a":2}] it pushes ']', reads 1, passes the comma, pushes '}' and
// reads the key, reads 2, then pops both closers and returns.
void JsonCursor::skipValue()
{
    // A call that failed partway may have left closers behind.
    m_open.clear();
    for (;;) {
        if (!openContainer())
            continue;
        if (!closeOrContinue())
            return;
    }
}

// Reads a scalar or an empty container (true: a value is complete), or opens a container
// and reads up to its first value (false).
bool JsonCursor::openContainer()
{
    const int c = peekAfterSpace();
    if (c != '[' && c != '{') {
        skipScalar();
        return true;
    }
    advance();
    const char closer = c == '[' ? ']' : '}';
    // An empty container is complete at once and is never pushed; past this point a value or a key
    // must follow.
    if (peekAfterSpace() == static_cast<unsigned char>(closer)) {
        advance();
        return true;
    }
    m_open.push_back(closer);
    if (closer == '}') {
        skipKey();
    }
    return false;
}

// After a complete value: closes what ends here; true when another value follows.
bool JsonCursor::closeOrContinue()
{
    // One value can end several containers, as the 2 in [[1,2]] does, so this loops until a comma
    // or the outermost end.
    while (!m_open.empty()) {
        const char closer = m_open.back();
        const int c = peekAfterSpace();
        if (c == static_cast<unsigned char>(closer)) {
            advance();
            m_open.pop_back();
            continue;
        }
        if (c != ',')
            fail(std::string("',' or '") + closer + "'");
        advance();
        // In an object the key is consumed here, so openContainer() finds a value next in both
        // kinds of container. A closer right after a comma is therefore refused.
        if (closer == '}') {
            skipKey();
        }
        return true;
    }
    return false;
}

void JsonCursor::skipKey()
{
    (void)readString(m_skipped, 0, "a key in '\"'");
    expect(':', "':' after the key");
}

void JsonCursor::skipScalar()
{
    const int c = peekAfterSpace();
    if (c == '"')
        (void)readString(m_skipped, 0, "a text");
    else if (c == '-' || isDigit(c))
        skipNumber();
    else if (c == 't')
        readLiteral("true", "a JSON value");
    else if (c == 'f')
        readLiteral("false", "a JSON value");
    else if (c == 'n')
        readLiteral("null", "a JSON value");
    else
        fail("a JSON value");
}

// Requires a digit after the optional minus, then takes the whole run of number characters without
// checking their arrangement.
void JsonCursor::skipNumber()
{
    if (peek() == '-')
        advance();
    if (!isDigit(peek()))
        fail("a digit");
    for (int c = peek(); isDigit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
         c = peek())
        advance();
}
