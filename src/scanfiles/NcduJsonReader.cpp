// SPDX-License-Identifier: GPL-3.0-or-later
#include "NcduJsonReader.h"

#include "EntryName.h"
#include "JsonCursor.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// Turns the text of an ncdu JSON export into ScanFileEvents calls, in the order the text has them:
// the header once, then folder starts, files and folder ends. read() puts a Parser on top of a
// JsonCursor, and each parser method consumes exactly its own piece of the grammar, so the next
// one starts where it stopped. One entry and a few string buffers are reused for everything read,
// which is why an entry goes to the events before the next is parsed. A mismatch, or an event that
// returns false, throws JsonFailure through all of this to read(), which makes the ScanFileError.
constexpr std::size_t kMaxKey = 64;
// Callers treat a longer text differently: a program name keeps what readString stored, while a
// pattern is dropped whole, as a cut pattern would match other files.
constexpr std::size_t kMaxText = 4096;

ExcludedReason excludedReason(std::string_view text)
{
    if (text == "pattern")
        return ExcludedReason::pattern;
    if (text == "othfs")
        return ExcludedReason::otherFs;
    if (text == "kernfs")
        return ExcludedReason::kernelFs;
    if (text == "frmlnk")
        return ExcludedReason::firmlink;
    // A reason not known here, or one too long for the buffer, still marks the entry as excluded.
    return ExcludedReason::other;
}

// The key's EntryKey bit; 0 for keys this program does not write for an entry. Told apart
// by length and first letter, as this runs for every key of every entry.
std::uint16_t keyBit(std::string_view key)
{
    // Compares key.size() bytes without looking at the literal's length, so every literal below
    // must be exactly as long as its case says.
    const auto is = [&](const char* text) {
        return std::memcmp(key.data(), text, key.size()) == 0;
    };
    switch (key.size()) {
    case 3:
        return is("ino") ? EntryKey::ino : is("dev") ? EntryKey::dev : 0;
    case 4:
        return is("name") ? EntryKey::name : 0;
    case 5:
        // The length is 5 here, so key[0] exists; an empty key ends in the default case.
        switch (key[0]) {
        case 'a':
            return is("asize") ? EntryKey::asize : 0;
        case 'd':
            return is("dsize") ? EntryKey::dsize : 0;
        case 'm':
            return is("mtime") ? EntryKey::mtime : 0;
        case 'n':
            return is("nlink") ? EntryKey::nlink : 0;
        case 'h':
            return is("hlnkc") ? EntryKey::hlnkc : 0;
        default:
            return 0;
        }
    case 6:
        return is("notreg") ? EntryKey::notreg : 0;
    case 10:
        return is("read_error") ? EntryKey::readError : 0;
    default:
        return 0;
    }
}

} // namespace

// The grammar of an export on top of the cursor; throws JsonFailure like the cursor.
class NcduJsonReader::Parser
{
public:
    Parser(JsonCursor& cursor, ScanFileEvents& events) : m_cursor(cursor), m_events(events) {}

    void readDocument();

private:
    void readHeader();
    void readMetadata(ScanFileHeader& header);
    void readOwnMetadata(ScanFileHeader& header);
    void checkEntryName();
    void readPatterns(std::vector<std::string>& patterns);
    void readTree();
    void readChild(std::uint64_t& depth);
    void readInfo(ScanFileEntry& entry);
    void readField(ScanFileEntry& entry, bool& named);
    // `what` describes the value for an error message, e.g. "a size in bytes for \"asize\"".
    [[nodiscard]] std::int64_t readSize(std::string_view what);
    // Called with the result of each event, so that a false return ends the parsing at once.
    void check(bool keepReading);

    JsonCursor& m_cursor;
    ScanFileEvents& m_events;
    std::string m_key;
    // Kept apart from m_key and m_text, because the keys and texts that follow the name in the
    // same object overwrite those two.
    std::string m_name;
    std::string m_text;
    ScanFileEntry m_entry;
    bool m_inOrder = false; // the object's keys so far are the writer's, in its order
    TextPlace m_namePlace;  // where the last name read starts
};

void NcduJsonReader::Parser::readDocument()
{
    readHeader();
    m_cursor.expect(',', "',' before the root folder");
    readTree();
    // Closes the array that readHeader() opened; the root folder's own ']' was consumed by
    // readTree().
    m_cursor.expect(']', "']' closing the export after the root folder");
    if (m_cursor.peekAfterSpace() != JsonCursor::kEnd)
        m_cursor.fail("the end of the file after the export");
}

void NcduJsonReader::Parser::readHeader()
{
    ScanFileHeader header;
    m_cursor.expect('[', "'[' opening an ncdu JSON export");
    // Saved before the read, since the cursor is already past the number when the version is found
    // to be wrong.
    const TextPlace versionPlace = m_cursor.place();
    header.majorVersion = m_cursor.readUnsigned("the major format version");
    if (header.majorVersion != 1)
        m_cursor.failAt(versionPlace, "major format version 1",
                        "version " + std::to_string(header.majorVersion));
    m_cursor.expect(',', "',' after the major version");
    // Passed on without a check: only the major version decides whether the export is read.
    header.minorVersion = m_cursor.readUnsigned("the minor format version");
    m_cursor.expect(',', "',' after the minor version");
    readMetadata(header);
    check(m_events.header(header));
}

void NcduJsonReader::Parser::readMetadata(ScanFileHeader& header)
{
    m_cursor.expect('{', "the metadata object '{'");
    // The loop below needs at least one key, so an empty object has to return here.
    if (m_cursor.take('}'))
        return;
    do {
        const bool fits = m_cursor.readString(m_key, kMaxKey, "a key in '\"'");
        m_cursor.expect(':', "':' after the key");
        // readUnsigned fails on a sign, so a negative timestamp is left to skipValue() and the
        // header keeps its default.
        if (fits && m_key == "timestamp" && m_cursor.peekAfterSpace() != '-') {
            header.timestamp = readSize("a size in bytes for \"timestamp\"");
        } else if (fits && m_key == "progname" && m_cursor.peekAfterSpace() == '"') {
            (void)m_cursor.readString(m_text, kMaxText, "a text");
            header.progname = m_text;
        } else if (fits && m_key == "dunmarrow" && m_cursor.peekAfterSpace() == '{') {
            readOwnMetadata(header);
        } else {
            m_cursor.skipValue();
        }
    } while (m_cursor.take(','));
    m_cursor.expect('}', "',' or '}' in the metadata object");
}

// What this application's writer adds to the metadata:
// {"total":N,"follow-symlinks":B,...,"stopped":true,"exclude":["pattern",...]}; other keys
// are skipped.
void NcduJsonReader::Parser::readOwnMetadata(ScanFileHeader& header)
{
    m_cursor.expect('{', "the scan's record '{'");
    // Made before any key is read, so even an empty object counts as a record; a repeated object
    // starts a fresh one.
    RecordedScan& recorded = header.recorded.emplace();
    if (m_cursor.take('}'))
        return;
    do {
        const bool fits = m_cursor.readString(m_key, kMaxKey, "a key in '\"'");
        m_cursor.expect(':', "':' after the key");
        // The value's first character picks the branch before anything is consumed. With
        // "disk-usage":1 it is '1', so the value is skipped and the flag keeps its default instead
        // of the read failing.
        const int next = m_cursor.peekAfterSpace();
        bool* flag = !fits                        ? nullptr
                     : m_key == "follow-symlinks" ? &recorded.followLinks
                     : m_key == "hard-links-once" ? &recorded.hardLinksOnce
                     : m_key == "disk-usage"      ? &recorded.diskUsage
                     : m_key == "one-file-system" ? &recorded.oneFileSystem
                                                  : nullptr;
        // Not guarded by the first character, unlike the flags: a value other than true or false
        // fails the read.
        if (fits && m_key == "stopped")
            header.stopped = m_cursor.readBool("true or false for \"stopped\"");
        else if (flag && (next == 't' || next == 'f'))
            *flag = m_cursor.readBool("true or false");
        else if (fits && m_key == "total" && next != '-')
            recorded.total = readSize("a size in bytes for \"total\"");
        else if (fits && m_key == "exclude" && next == '[')
            readPatterns(recorded.exclude);
        else if (fits && m_key == "exclude-paths" && next == '[')
            readPatterns(recorded.excludePaths);
        else
            m_cursor.skipValue();
    } while (m_cursor.take(','));
    m_cursor.expect('}', "',' or '}' in the scan's record");
}

void NcduJsonReader::Parser::readPatterns(std::vector<std::string>& patterns)
{
    m_cursor.expect('[', "'[' opening the patterns");
    if (m_cursor.take(']'))
        return;
    do {
        if (m_cursor.peekAfterSpace() != '"')
            m_cursor.fail("a pattern in '\"'");
        // The string is read before the count is tested, so a pattern that is too long or one too
        // many is still consumed. `continue` jumps to the loop's condition, which takes the comma,
        // so the rest of the list is parsed as usual.
        if (!m_cursor.readString(m_text, kMaxText, "a pattern") ||
            patterns.size() == RecordedScan::kMaxPatterns)
            continue;
        patterns.push_back(m_text);
    } while (m_cursor.take(','));
    m_cursor.expect(']', "',' or ']' in the patterns");
}

// The root folder and everything in it, folders counted rather than recursed into.
void NcduJsonReader::Parser::readTree()
{
    m_cursor.expect('[', "the root folder: '[' followed by its information object");
    readInfo(m_entry);
    // The root's name is a path, so it is only tested for being empty and does not go through
    // checkEntryName().
    if (m_entry.name.empty())
        m_cursor.failAt(m_namePlace, "the scanned folder's path", "an empty name");
    check(m_events.beginFolder(m_entry));
    // Counts the folders still open. For [{root},{file},[{dir}]] it is 1 after the root, stays 1
    // for the file, becomes 2 for the folder, then 1 and 0 at the two closing brackets, which ends
    // the loop.
    std::uint64_t depth = 1;
    while (depth > 0)
        readChild(depth);
}

// Handles one step inside the innermost open folder: its end, or a comma with the file or folder
// start after it. A folder's contents are left to later calls, so deep nesting uses no stack.
void NcduJsonReader::Parser::readChild(std::uint64_t& depth)
{
    const int next = m_cursor.peekAfterSpace();
    if (next == ']') {
        m_cursor.advance();
        --depth;
        return check(m_events.endFolder());
    }
    if (next != ',')
        m_cursor.fail("',' or ']' after a folder's entry");
    m_cursor.advance();
    const int kind = m_cursor.peekAfterSpace();
    if (kind == '{') {
        // White space is already skipped, so this is the offset of '{'; readInfo() stops right
        // behind '}', and the two bound the object's exact text.
        const std::uint64_t start = m_cursor.offset();
        readInfo(m_entry);
        checkEntryName();
        // The text is handed on only if the object is laid out as the writer would do it. It is
        // taken just before the event because it is valid only until the cursor reads on, and it
        // is empty if the buffer no longer holds the object's start.
        if (m_inOrder)
            m_entry.text = m_cursor.textSince(start);
        return check(m_events.entry(m_entry));
    }
    if (kind != '[')
        m_cursor.fail("an entry: '{' for a file or '[' for a folder");
    m_cursor.advance();
    readInfo(m_entry);
    checkEntryName();
    ++depth;
    check(m_events.beginFolder(m_entry));
}

void NcduJsonReader::Parser::checkEntryName()
{
    // Thrown with the saved place, as the cursor has already passed the whole object.
    if (entryNameProblem(m_entry.name))
        throw JsonFailure{m_namePlace, {}, {}, entryNameMessage(m_entry.name, {})};
}

void NcduJsonReader::Parser::readInfo(ScanFileEntry& entry)
{
    m_cursor.expect('{', "an information object '{'");
    // The entry is reused, so without this reset the fields and key bits of the previous one would
    // show through.
    entry = ScanFileEntry{};
    m_inOrder = true;
    bool named = false;
    if (m_cursor.peekAfterSpace() != '}') {
        do
            readField(entry, named);
        while (m_cursor.take(','));
    }
    if (m_cursor.peekAfterSpace() != '}')
        m_cursor.fail("',' or '}' in an information object");
    // Tested before the '}' is consumed, so the error points at the end of the object that lacks a
    // name; {} fails here too.
    if (!named)
        m_cursor.fail("a \"name\" in the information object");
    m_cursor.advance();
}

void NcduJsonReader::Parser::readField(ScanFileEntry& entry, bool& named)
{
    const bool fits = m_cursor.readString(m_key, kMaxKey, "a key in '\"'");
    m_cursor.expect(':', "':' after the key");
    // A key over the limit becomes an empty view, which matches no known key, so its value is
    // skipped.
    const std::string_view key = fits ? std::string_view(m_key) : std::string_view();
    const std::uint16_t bit = keyBit(key);
    // A single bit exceeds the whole mask only if it is higher than every bit in it: with keys at
    // 5, bit 8 passes, while 2 or a repeated 4 does not. An unknown key has bit 0 and never
    // passes. Once false, it stays so for the object.
    m_inOrder = m_inOrder && bit > entry.keys; // above every key before it
    entry.keys |= bit;
    if (bit == EntryKey::name) {
        m_cursor.skipSpace();
        // Taken at the opening quote, so the span measured after the read includes both quotes:
        // "ab" spans 4 bytes for a name of 2, while "a\n" written with its escape spans 5 for a
        // name of 2 and clears m_inOrder.
        const TextPlace place = m_cursor.place();
        m_namePlace = place;
        // A name that is too long fails the read, since a cut one would stand for a different
        // file.
        if (!m_cursor.readString(m_name, NcduJsonReader::kMaxName, "the name as a text"))
            m_cursor.failAt(place, "a name of at most 65535 bytes", "a longer name");
        // An escape makes the text longer than the name it gives.
        m_inOrder = m_inOrder && m_cursor.offset() - place.offset == m_name.size() + 2;
        entry.name = m_name;
        named = true;
    } else if (bit == EntryKey::asize) {
        entry.asize = readSize("a size in bytes for \"asize\"");
        entry.sized = true;
    } else if (bit == EntryKey::dsize) {
        entry.dsize = readSize("a size in bytes for \"dsize\"");
        entry.sized = true;
        // Tells a recorded size of 0 from a missing one.
        entry.hasDsize = true;
    } else if (bit == EntryKey::ino) {
        entry.ino = m_cursor.readUnsigned("an inode number for \"ino\"");
        entry.hasIno = true;
    } else if (bit == EntryKey::dev) {
        entry.dev = m_cursor.readUnsigned("a device number for \"dev\"");
        entry.hasDev = true;
    } else if (bit == EntryKey::nlink) {
        entry.nlink = m_cursor.readUnsigned("a link count for \"nlink\"");
    } else if (bit == EntryKey::mtime) {
        // A fraction, a sign or a text is consumed and gives 0, so the entry is kept.
        entry.mtime = m_cursor.readWholeOrSkip().value_or(0); // a day is only a detail
    } else if (bit == EntryKey::hlnkc) {
        entry.hlnkc = m_cursor.readBool("true or false for \"hlnkc\"");
    } else if (bit == EntryKey::readError) {
        entry.readError = m_cursor.readBool("true or false for \"read_error\"");
    } else if (bit == EntryKey::notreg) {
        entry.notreg = m_cursor.readBool("true or false for \"notreg\"");
    } else if (key == "excluded" && m_cursor.peekAfterSpace() == '"') {
        (void)m_cursor.readString(m_text, kMaxKey, "a text");
        // This key has no EntryKey bit, so it has already cleared m_inOrder and the entry goes out
        // without its text.
        entry.excluded = excludedReason(m_text);
    } else {
        // The value must be consumed even when unused, or the caller would not find the ',' or '}'
        // after it.
        m_cursor.skipValue();
    }
}

std::int64_t NcduJsonReader::Parser::readSize(std::string_view what)
{
    m_cursor.skipSpace();
    const TextPlace place = m_cursor.place();
    const std::uint64_t value = m_cursor.readUnsigned(what);
    // The range is tested before the cast: 9223372036854775807 passes, and one more fails instead
    // of turning negative.
    if (value > std::uint64_t(INT64_MAX))
        m_cursor.failAt(place, std::string(what) + " below 2^63", "a larger number");
    return std::int64_t(value);
}

void NcduJsonReader::Parser::check(bool keepReading)
{
    // A stop travels the same way as a syntax error, with the events' own reason as the problem
    // and the cursor's place.
    if (!keepReading)
        m_cursor.failWith(m_events.stopReason());
}

NcduJsonReader::NcduJsonReader(ScanFileInput& input, std::string file)
    : m_input(input), m_file(std::move(file))
{
}

NcduJsonReader::~NcduJsonReader() = default;

// Gives nullopt only when the whole document was read. Events sent before a failure are not taken
// back, so the receiver must discard what it built from them. Only JsonFailure is caught; other
// exceptions, such as std::bad_alloc, reach the caller.
std::optional<ScanFileError> NcduJsonReader::read(ScanFileEvents& events)
{
    JsonCursor cursor(m_input);
    Parser parser(cursor, events);
    try {
        parser.readDocument();
        return std::nullopt;
    } catch (const JsonFailure& failure) {
        ScanFileError error;
        error.file = m_file;
        error.expected = failure.expected;
        error.found = failure.found;
        error.problem = failure.problem;
        error.line = failure.place.line;
        error.column = failure.place.column;
        error.offset = failure.place.offset;
        // The place counts in the uncompressed text, so the error also records whether the file
        // itself is compressed.
        error.compressed = m_input.compressed();
        return error;
    }
}
