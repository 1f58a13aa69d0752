// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScanObserver.h"

#include <string>
#include <vector>

// Records every report as one text: "dir PATH", "file PATH" or "fail LINE".
class RecordingObserver : public ScanObserver
{
public:
    void enteringDirectory(std::string_view path, std::string_view name) override
    {
        checkName(path, name);
        events.push_back("dir " + std::string(path));
    }
    void measuringFile(std::string_view path, std::string_view name) override
    {
        checkName(path, name);
        events.push_back("file " + std::string(path));
    }
    void failed(std::string_view line) override { events.push_back("fail " + std::string(line)); }

    std::vector<std::string> events;
    // Starts true and stays false after the first mismatch, so one check at the end covers the
    // whole walk.
    bool nameIsSuffix = true;

private:
    void checkName(std::string_view path, std::string_view name)
    {
        // The length test comes first because the index below would wrap around for a shorter
        // path. For "/r/a" and "a" the index is 4 - 1 - 1 = 2, the slash.
        nameIsSuffix = nameIsSuffix && path.size() > name.size() && path.ends_with(name) &&
                       path[path.size() - name.size() - 1] == '/';
    }
};
