// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryName.h"

#include <cstdio>

// Decides whether a name can stand as one path component and words the refusal for error messages.
// entryNameMessage() asks entryNameProblem() again for the reason, so both agree.
std::optional<std::string_view> entryNameProblem(std::string_view name)
{
    if (name.empty())
        return "is empty";
    if (name == "." || name == "..")
        return "is not a file name";
    if (name.find('/') != std::string_view::npos)
        return "holds \"/\"";
    if (name.find('\0') != std::string_view::npos)
        return "holds a NUL byte";
    return std::nullopt;
}

namespace {

// `name` in '"', printable ASCII as it is, other bytes as \xNN, at most `most` bytes shown.
std::string quoted(std::string_view name, std::size_t most)
{
    std::string text = "\"";
    for (const char byte : name.substr(0, most)) {
        const auto code = static_cast<unsigned char>(byte);
        // The quote and the backslash are escaped too, so the shown text cannot end early or be
        // misread: a quote appears as \x22.
        if (code >= 0x20 && code < 0x7f && byte != '"' && byte != '\\') {
            text += byte;
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", code);
        text += escaped;
    }
    // The dots stand outside the closing quote, which tells a cut name from one that ends in dots.
    return text + (name.size() > most ? "\"..." : "\"");
}

} // namespace

std::string entryNameMessage(std::string_view name, std::string_view place)
{
    const std::string_view problem = entryNameProblem(name).value_or("is refused");
    std::string text = "entry name " + quoted(name, 64) + " ";
    if (!place.empty())
        text += std::string(place) + " ";
    return text + std::string(problem);
}
