// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExcludePatterns.h"

#include <fnmatch.h>

namespace {

// The index after the "]" that closes the bracket expression starting at `open`, or npos.
// A "]" right after "[", "[!" or "[^" belongs to the set.
std::size_t bracketEnd(std::string_view pattern, std::size_t open)
{
    std::size_t i = open + 1;
    if (i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^'))
        ++i;
    // In "[]a]" the "]" at 1 is skipped as a member and the one at 3 closes the set, so the result
    // is 4.
    if (i < pattern.size() && pattern[i] == ']')
        ++i;
    for (; i < pattern.size(); ++i) {
        if (pattern[i] == '[' && i + 1 < pattern.size() &&
            (pattern[i + 1] == ':' || pattern[i + 1] == '.' || pattern[i + 1] == '=')) {
            // Skips a class such as "[:alpha:]" whole, so that its "]" does not close the set: in
            // "[[:alpha:]x]" the class ends at 9 and the result is 12.
            const std::size_t close = pattern.find(std::string{pattern[i + 1], ']'}, i + 2);
            if (close == std::string_view::npos)
                return std::string_view::npos;
            i = close + 1;
        } else if (pattern[i] == ']') {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

} // namespace

ExcludePatterns::ExcludePatterns(const std::vector<std::string>& patterns)
{
    // A "/" anywhere, even inside brackets, makes it a path pattern.
    for (const std::string& pattern : patterns)
        (pattern.find('/') == std::string::npos ? m_names : m_paths).push_back(pattern);
}

bool ExcludePatterns::matchesName(std::string_view name) const
{
    for (const std::string& pattern : m_names) {
        // fnmatch() reads up to the NUL and knows nothing of the view's length, so the view must
        // end at one.
        if (::fnmatch(pattern.c_str(), name.data(), 0) == 0)
            return true;
    }
    return false;
}

bool ExcludePatterns::matches(std::string_view name, std::string_view path) const
{
    // Name patterns go first: one match is enough, and the path tests below take many more calls.
    if (matchesName(name))
        return true;
    for (const std::string& pattern : m_paths) {
        if (::fnmatch(pattern.c_str(), path.data(), 0) == 0)
            return true;
        // Tries each part after a "/": with "/srv/a/b/c" and the pattern "b/c", the "/" at 6 gives
        // the match. The bound on i + 1 also keeps out an empty path and a final "/".
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            if (path[i] == '/' && path[i + 1] != '/' &&
                ::fnmatch(pattern.c_str(), path.data() + i + 1, 0) == 0)
                return true;
        }
    }
    return false;
}

std::string ExcludePatterns::problemWith(std::string_view pattern)
{
    if (pattern.empty())
        return "an empty pattern matches nothing";
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '\\') {
            // Steps over the escaped character, so "\[" opens no bracket expression.
            if (++i == pattern.size())
                return "a pattern ending in \"\\\" matches nothing; write \"\\\\\" for a backslash";
        } else if (pattern[i] == '[') {
            const std::size_t end = bracketEnd(pattern, i);
            if (end == std::string_view::npos)
                return "\"[\" without its \"]\" matches nothing; write \"\\[\" for a bracket";
            // The loop's own ++i then lands just after the "]", so a "/" inside the brackets is
            // not tested.
            i = end - 1;
        } else if (pattern[i] == '/' && (i + 1 == pattern.size() || pattern[i + 1] == '/')) {
            return i + 1 == pattern.size()
                       ? "a pattern ending in \"/\" matches nothing; leave the \"/\" out to match "
                         "a folder"
                       : "\"//\" matches nothing: paths have single \"/\" between names";
        }
    }
    return {};
}
