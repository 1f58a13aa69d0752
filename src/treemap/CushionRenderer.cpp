// SPDX-License-Identifier: GPL-3.0-or-later
#include "CushionRenderer.h"

#include <algorithm>
#include <cmath>

namespace {

// Lit a little above the tile's colour at a cushion's top, so that the mid-tone kind
// colours stay bright where the tiles are flat and only the rims darken.
constexpr double kAmbient = 0.3;
constexpr double kDiffuse = 0.95;
// The light, normalised: from the upper left and mostly from the front.
const double kLightNorm = std::sqrt(1.0 + 1.0 + 100.0);
const double kLx = -1.0 / kLightNorm;
const double kLy = -1.0 / kLightNorm;
const double kLz = 10.0 / kLightNorm;

void shadeTile(QImage& image, const MapTile& tile, QColor color)
{
    const QRect area = tile.rect.toAlignedRect().intersected(image.rect());
    // Pixels belong to the tile whose rectangle holds their centre.
    const int left = std::max(area.left(), int(std::lround(tile.rect.left())));
    const int right = std::min(area.right() + 1, int(std::lround(tile.rect.right())));
    const int top = std::max(area.top(), int(std::lround(tile.rect.top())));
    const int bottom = std::min(area.bottom() + 1, int(std::lround(tile.rect.bottom())));
    const auto& [a, b, c, d] = tile.surface;
    const double red = color.redF(), green = color.greenF(), blue = color.blueF();
    for (int y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double ny = -(2 * c * (y + 0.5) + d);
        for (int x = left; x < right; ++x) {
            const double nx = -(2 * a * (x + 0.5) + b);
            const double cosine = (nx * kLx + ny * kLy + kLz) / std::sqrt(nx * nx + ny * ny + 1);
            const double light = kAmbient + kDiffuse * std::max(0.0, cosine);
            line[x] =
                qRgb(std::min(255, int(red * light * 255)), std::min(255, int(green * light * 255)),
                     std::min(255, int(blue * light * 255)));
        }
    }
}

} // namespace

QImage renderCushions(const std::vector<MapTile>& tiles, const FolderTree& tree,
                      TileColoring& coloring, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(coloring.restColor());
    for (const MapTile& tile : tiles) {
        if (tile.kind == MapTile::Folder)
            continue;
        const QColor color = tile.kind == MapTile::Rest
                                 ? coloring.restColor()
                                 : coloring.colorOf(FolderItem(&tree, tile.node));
        shadeTile(image, tile, color);
    }
    return image;
}
