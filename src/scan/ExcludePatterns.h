// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Shell globs that leave entries out of a scan, matched as ncdu matches them. A pattern
// without "/" is matched against the entry's name. A pattern with "/" is matched against
// the entry's full path and against every part of it that starts after a "/" ("b/c" and
// "*/b/c" match "/srv/a/b/c"); "*" also matches "/" there, as fnmatch() without flags
// does. Immutable once made; any thread.
class ExcludePatterns
{
public:
    ExcludePatterns() = default;
    explicit ExcludePatterns(const std::vector<std::string>& patterns);

    [[nodiscard]] bool empty() const { return m_names.empty() && m_paths.empty(); }
    // `name`: the entry's name; `path`: its full path (NUL-terminated views).
    [[nodiscard]] bool matches(std::string_view name, std::string_view path) const;
    // Whether `name` alone decides: no pattern needs the path.
    [[nodiscard]] bool matchesName(std::string_view name) const;
    [[nodiscard]] bool hasPathPatterns() const { return !m_paths.empty(); }

    // Why `pattern` can never match an entry, as a sentence; empty when it can. Empty
    // patterns, an unclosed "[", a trailing "\", and patterns that need a "/" where no path
    // has one (at the end, or two in a row) match nothing.
    [[nodiscard]] static std::string problemWith(std::string_view pattern);

private:
    std::vector<std::string> m_names;
    std::vector<std::string> m_paths;
};
