// SPDX-License-Identifier: GPL-3.0-or-later
#include "TreemapLayout.h"

#include "SquarifiedLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// Adds the ridge of one tile at `height` to a surface (van Wijk and van de Wetering).
void addRidge(std::array<double, 4>& surface, const QRectF& rect, double height)
{
    // Adds the parabola 4h/w · (x - left)(right - x) without its constant term, which leaves the
    // slopes as they are. With left 10, right 30 and height 0.5, a changes by -0.1 and b by +4, so
    // the slope is 2 at the left edge, 0 in the middle and -2 at the right. A side of 0 is
    // skipped, as the division would spoil the surface that tiles inside inherit.
    if (rect.width() > 0) {
        surface[0] -= 4 * height / rect.width();
        surface[1] += 4 * height * (rect.right() + rect.left()) / rect.width();
    }
    if (rect.height() > 0) {
        surface[2] -= 4 * height / rect.height();
        surface[3] += 4 * height * (rect.bottom() + rect.top()) / rect.height();
    }
}

// A child with its rectangle, not yet a tile. Whole is provisional here: open() turns it into
// Folder when the children can be shown.
struct Placed
{
    std::uint32_t node;
    QRectF rect;
    MapTile::Kind kind;
};

// Splits a folder's rectangle among its children: the ones big enough one by one, the
// others together as one Rest rectangle.
std::vector<Placed> placeChildren(const FolderTree& tree, std::uint32_t folder, const QRectF& rect,
                                  double minArea)
{
    const FolderNode& node = tree.node(folder);
    const double area = rect.width() * rect.height();
    // The size that would fill minArea pixels: a folder of size 1000 on 6000 pixels with minArea 6
    // gives 1. The area is not 0, since showsChildren asks for sides of at least 2.
    const double threshold = node.size() > 0 ? minArea * double(node.size()) / area : 0;
    std::vector<std::pair<double, std::uint32_t>> big;
    double rest = 0;
    for (std::uint32_t i = 0, count = tree.childCount(node); i < count; ++i) {
        const double size = double(tree.node(node.firstChild + i).size());
        if (size >= threshold && size > 0)
            big.emplace_back(size, node.firstChild + i);
        else
            rest += size;
    }
    // No child has the folder's own index, so it can serve as the mark. The Rest goes in before
    // the sort because squarify needs descending sizes, and the sum may outweigh single children.
    if (rest > 0)
        big.emplace_back(rest, folder); // the folder's own index marks the Rest
    std::sort(big.begin(), big.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<double> sizes(big.size());
    std::transform(big.begin(), big.end(), sizes.begin(), [](const auto& p) { return p.first; });
    const std::vector<QRectF> rects = squarify(sizes, rect);
    std::vector<Placed> placed;
    placed.reserve(big.size());
    for (std::size_t i = 0; i < big.size(); ++i) {
        const std::uint32_t child = big[i].second;
        const MapTile::Kind kind = child == folder ? MapTile::Rest : MapTile::Whole;
        placed.push_back({child, rects[i], kind});
    }
    return placed;
}

bool showsChildren(const FolderTree& tree, const FolderNode& node, const QRectF& rect)
{
    return tree.childCount(node) > 0 && node.size() > 0 && rect.width() >= 2 && rect.height() >= 2;
}

// A folder whose children are still being turned into tiles. It holds the tile's index, not a
// pointer, because the vector of tiles moves as it grows.
struct Frame
{
    std::size_t tile;
    std::vector<Placed> pending;
    std::size_t next = 0;
};

} // namespace

std::vector<MapTile> layoutTreemap(const FolderItem& top, const QRectF& bounds,
                                   const TreemapOptions& options)
{
    std::vector<MapTile> tiles;
    if (!top.isValid() || bounds.isEmpty())
        return tiles;
    const FolderTree& tree = *top.tree();
    std::vector<Frame> stack;
    const auto open = [&](std::uint32_t node, const QRectF& rect, MapTile::Kind kind,
                          std::int32_t parent) {
        const std::uint16_t depth = parent < 0 ? 0 : std::uint16_t(tiles[parent].depth + 1);
        MapTile tile{rect, node, 0, parent, depth, kind, {}};
        // Starts from the parent's finished surface, so one ridge per tile is enough to sum up all
        // levels above.
        if (parent >= 0)
            tile.surface = tiles[parent].surface;
        // With the default options, depth 0 gives 0.5, depth 1 0.375 and depth 2 0.28125.
        const double height = options.cushionHeight * std::pow(options.cushionFalloff, depth);
        addRidge(tile.surface, rect, height);
        if (kind == MapTile::Whole && showsChildren(tree, tree.node(node), rect))
            tile.kind = MapTile::Folder;
        tiles.push_back(tile);
        if (tile.kind == MapTile::Folder)
            stack.push_back(
                {tiles.size() - 1, placeChildren(tree, node, rect, options.minTileArea)});
        else
            tiles.back().subtreeEnd = std::uint32_t(tiles.size());
    };
    open(top.index(), bounds, MapTile::Whole, -1);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.pending.size()) {
            // Everything below the folder has been appended by now, so the current count is the
            // end of its subtree. Tiles without children get theirs in open().
            tiles[frame.tile].subtreeEnd = std::uint32_t(tiles.size());
            stack.pop_back();
            continue;
        }
        // Copied, because open() may push onto the stack and so invalidate `frame`, which must not
        // be used after the call.
        const Placed child = frame.pending[frame.next++];
        open(child.node, child.rect, child.kind, std::int32_t(frame.tile));
    }
    return tiles;
}

int tileAt(const std::vector<MapTile>& tiles, const QPointF& point)
{
    if (tiles.empty() || !tiles.front().rect.contains(point))
        return -1;
    std::size_t at = 0;
    for (;;) {
        // Steps from sibling to sibling by jumping over whole subtrees. If tile 1 ends at 3 and
        // misses the point, tile 3 is tried next and tile 2 never is. A tile without children ends
        // at at + 1, so the loop stops there. On a shared edge the earlier sibling wins.
        std::size_t child = at + 1;
        const std::size_t end = tiles[at].subtreeEnd;
        while (child < end && !tiles[child].rect.contains(point))
            child = tiles[child].subtreeEnd;
        if (child >= end)
            return int(at);
        at = child;
    }
}
