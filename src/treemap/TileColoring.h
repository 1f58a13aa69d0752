// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"

#include <QColor>
#include <QList>
#include <QString>

// How the map colours its tiles, and what its legend says about it. The map asks for one
// colour per file tile (and per folder drawn as a single tile) each time it renders, and
// for the legend whenever the colouring is set. Another colouring (by growth between two
// scans, say) implements this and is handed to the map in place of the default.
// Called on the GUI thread; an implementation may cache what it computes per tree.
class TileColoring
{
public:
    struct LegendEntry
    {
        QColor color;
        QString label;
    };

    virtual ~TileColoring() = default;
    [[nodiscard]] virtual QColor colorOf(const FolderItem& item) = 0;
    [[nodiscard]] virtual QList<LegendEntry> legend() const = 0;
    // Drawn for the area of entries too small to lay out one by one.
    [[nodiscard]] virtual QColor restColor() const { return QColor(0x9a, 0x9a, 0x9a); }
};
