// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TileColoring.h"
#include "TreeComparison.h"

#include <memory>

// Colours tiles by how much they changed since an older scan, on a diverging scale: blues
// for what shrank, a neutral grey for what stayed the same size, oranges to red for what
// grew, and the strongest red for entries the older scan did not have. Growth is measured
// against the older size, so a small folder that doubled stands out as much as a large one.
// Items of any tree other than the comparison's current one take the rest colour.
// GUI thread only; keeps the comparison (and so both trees) alive.
class GrowthColoring : public TileColoring
{
public:
    enum class Level
    {
        shrunkMuch, // lost half its older size or more
        shrunk,
        unchanged,
        grown,
        grownMuch, // gained half its older size or more
        added,
    };

    explicit GrowthColoring(std::shared_ptr<const TreeComparison> comparison);

    [[nodiscard]] QColor colorOf(const FolderItem& item) override;
    [[nodiscard]] QList<LegendEntry> legend() const override;
    [[nodiscard]] QColor restColor() const override { return QColor(0x5e, 0x5e, 0x5e); }

    // `delta` is the current size minus the older one, `size` the current size.
    [[nodiscard]] static Level levelOf(EntryChange change, std::int64_t delta, std::int64_t size);
    [[nodiscard]] static QColor colorOf(Level level);

private:
    std::shared_ptr<const TreeComparison> m_comparison;
};
