// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The way from a result's root down to one of its items, as the scan walked it: each folder
// below the root by name, and whether the scan found it on another file system than its
// folder. An action opens the way one folder at a time from the root with no link followed
// (O_NOFOLLOW at each step) and no mount crossed that the scan did not cross (the device and
// the mount id, STATX_MNT_ID, compared at each step), so a folder swapped for a link or a
// mount placed after the scan can never lead it elsewhere.
struct PathChain
{
    struct Step
    {
        std::string name;
        bool otherDevice = false; // the scan found it on another file system than its folder
    };
    std::string base;        // where the way starts: the root, or a followed link's target
    std::vector<Step> steps; // from the base down to the item, the item included
};

// The folder that holds the chain's item, opened as above, and the item's name in it.
struct OpenedParent
{
    int fd = -1; // owned by the caller, who closes it
    std::string name;
};

// Opens the chain's parent folder; on failure, a sentence saying which folder on the way is
// not what the scan saw (or the system's reason). May block: never on the GUI thread.
[[nodiscard]] std::optional<OpenedParent> openParent(const PathChain& chain, QString* why);
// Whether the folder open as `child` lies on another mount than the one open as `parent`
// (false where the kernel cannot say).
[[nodiscard]] bool crossesMount(int parent, int child);
