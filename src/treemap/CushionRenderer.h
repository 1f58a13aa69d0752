// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TileColoring.h"
#include "TreemapLayout.h"

#include <QImage>
#include <QSize>
#include <vector>

// Draws the tiles that are not folders as cushions (van Wijk and van de Wetering, 1999):
// each pixel's colour is the tile's colour lit by a light from the upper left on the
// tile's summed parabolic surface, so the nesting shows without borders. `size` is in
// device pixels, the tiles' coordinates too. GUI thread (the colouring may cache).
[[nodiscard]] QImage renderCushions(const std::vector<MapTile>& tiles, const FolderTree& tree,
                                    TileColoring& coloring, QSize size);
