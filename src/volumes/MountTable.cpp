// SPDX-License-Identifier: GPL-3.0-or-later
#include "MountTable.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// A whole field as a decimal number; nullopt for anything else or on overflow.
template <typename Number> std::optional<Number> toNumber(std::string_view text)
{
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<dev_t> toDevice(std::string_view text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto major = toNumber<unsigned>(text.substr(0, colon));
    const auto minor = toNumber<unsigned>(text.substr(colon + 1));
    if (!major || !minor)
        return std::nullopt;
    return makedev(*major, *minor);
}

// The line's fields between single spaces; two spaces in a row give an empty field.
std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = line.find(' ', start);
        if (space == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, space - start));
        start = space + 1;
    }
}

std::optional<MountRecord> parseLine(std::string_view line)
{
    const std::vector<std::string_view> fields = splitFields(line);
    // The optional fields end at a lone "-"; the three fields after it are mandatory.
    std::size_t separator = 6;
    while (separator < fields.size() && fields[separator] != "-")
        ++separator;
    if (fields.size() < 10 || separator + 3 > fields.size())
        return std::nullopt;
    const auto mountId = toNumber<int>(fields[0]);
    const auto parentId = toNumber<int>(fields[1]);
    const auto device = toDevice(fields[2]);
    if (!mountId || !parentId || !device || fields[3].empty() || fields[4].empty())
        return std::nullopt;
    MountRecord record;
    record.mountId = *mountId;
    record.parentId = *parentId;
    record.device = *device;
    record.root = unescapeMountField(fields[3]);
    record.mountPoint = unescapeMountField(fields[4]);
    record.fsType = unescapeMountField(fields[separator + 1]);
    record.source = unescapeMountField(fields[separator + 2]);
    return record;
}

} // namespace

std::string unescapeMountField(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) &&
            isOctal(field[i + 2]) && isOctal(field[i + 3])) {
            const int value =
                (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            out.push_back(char(value & 0xff));
            i += 3;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

std::vector<MountRecord> parseMountInfo(std::string_view text)
{
    std::vector<MountRecord> records;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (auto record = parseLine(text.substr(start, end - start)))
            records.push_back(std::move(*record));
        start = end + 1;
    }
    return records;
}

std::optional<std::string> readMountInfo()
{
    const int fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // A procfs file reports size 0, so read until the end rather than by size. A read that
    // fails part way leaves the lines read so far, which parse as a shorter table.
    std::string text;
    std::array<char, 16384> buffer{};
    while (true) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got > 0)
            text.append(buffer.data(), std::size_t(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    ::close(fd);
    return text;
}
