// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"

#include <QPointF>
#include <QRectF>
#include <array>
#include <cstdint>
#include <vector>

// One rectangle of the map. Tiles are stored in pre-order: a folder's tile comes before
// the tiles of what it holds, and those end at `subtreeEnd`.
struct MapTile
{
    enum Kind : std::uint8_t
    {
        Folder, // its children are laid out inside it
        Whole,  // a file, or a folder too small to show what it holds
        Rest,   // the entries of `node` too small to lay out one by one, drawn together
    };

    QRectF rect;
    std::uint32_t node = 0; // the tree index of the entry (for Rest: of the folder)
    std::uint32_t subtreeEnd = 0;
    std::int32_t parentTile = -1; // the tile it lies in; -1 for the first
    std::uint16_t depth = 0;      // 0 for the folder the map shows
    Kind kind = Whole;
    // The cushion's surface, z = a·x² + b·x + c·y² + d·y, summed over this tile and every
    // tile it lies in: {a, b, c, d}.
    std::array<double, 4> surface{};
};

struct TreemapOptions
{
    double minTileArea = 6.0;     // in pixels; smaller entries go into their folder's Rest
    double cushionHeight = 0.5;   // of the top level's ridges
    double cushionFalloff = 0.75; // each level's ridges are this much lower than its parent's
};

// Lays out the folder `top` and everything below it in `bounds`, children in descending
// size order by the squarified layout. Folders nest without borders; the cushions show
// the nesting. An explicit stack, not recursion, so a tree thousands of levels deep is
// fine. Reads the tree only; any thread.
[[nodiscard]] std::vector<MapTile> layoutTreemap(const FolderItem& top, const QRectF& bounds,
                                                 const TreemapOptions& options = {});

// The deepest tile at `point`, or -1 outside the map. O(depth × children per level).
[[nodiscard]] int tileAt(const std::vector<MapTile>& tiles, const QPointF& point);
