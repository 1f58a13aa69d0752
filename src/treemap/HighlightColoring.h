// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TileColoring.h"

#include <functional>
#include <memory>

// Another colouring with some tiles picked out: a tile that `matches` keeps its colour,
// every other is dimmed towards grey. The legend is the other colouring's.
class HighlightColoring : public TileColoring
{
public:
    HighlightColoring(std::unique_ptr<TileColoring> base,
                      std::function<bool(const FolderItem&)> matches);

    [[nodiscard]] QColor colorOf(const FolderItem& item) override;
    [[nodiscard]] QList<LegendEntry> legend() const override;
    [[nodiscard]] QColor restColor() const override;
    // A colour dimmed as the tiles that do not match are.
    [[nodiscard]] static QColor dimmed(const QColor& color);

private:
    std::unique_ptr<TileColoring> m_base;
    std::function<bool(const FolderItem&)> m_matches;
};
