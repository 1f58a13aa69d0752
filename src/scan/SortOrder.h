// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"

#include <QString>
#include <array>
#include <vector>

enum class SortOrder
{
    nameAsc,
    nameDesc,
    sizeAsc,
    sizeDesc
};

inline constexpr std::array<SortOrder, 4> allSortOrders{SortOrder::nameAsc, SortOrder::nameDesc,
                                                        SortOrder::sizeAsc, SortOrder::sizeDesc};

// A new list with `children` stably sorted: names by NFC Unicode scalar order
// (case-sensitive, no locale, canonically equivalent names equal), sizes as signed
// integers. Ties keep listing order in both directions. The input is not changed.
[[nodiscard]] std::vector<FolderItem> sortedChildren(const std::vector<FolderItem>& children,
                                                     SortOrder order);
