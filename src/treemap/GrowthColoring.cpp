// SPDX-License-Identifier: GPL-3.0-or-later
#include "GrowthColoring.h"

#include <QCoreApplication>

GrowthColoring::GrowthColoring(std::shared_ptr<const TreeComparison> comparison)
    : m_comparison(std::move(comparison))
{
}

GrowthColoring::Level GrowthColoring::levelOf(EntryChange change, std::int64_t delta,
                                              std::int64_t size)
{
    if (change == EntryChange::added)
        return Level::added;
    if (delta == 0)
        return Level::unchanged;
    // Halves compared without dividing, so an older size of 0 needs no special case.
    const std::int64_t older = size - delta;
    if (delta < 0)
        return -delta * 2 >= older ? Level::shrunkMuch : Level::shrunk;
    return delta * 2 >= older ? Level::grownMuch : Level::grown;
}

QColor GrowthColoring::colorOf(Level level)
{
    // Blue against orange stays readable with red-green weakness; the grey has no hue.
    static const QRgb colors[] = {
        0x2166ac, // shrunk by half or more
        0x92c5de, // shrunk
        0xb4b4b4, // unchanged
        0xf4a582, // grown
        0xd6604d, // grown by half or more
        0xa50f15, // new
    };
    return QColor::fromRgb(colors[int(level)]);
}

QColor GrowthColoring::colorOf(const FolderItem& item)
{
    if (item.tree() != &m_comparison->current())
        return restColor();
    return colorOf(levelOf(m_comparison->change(item), m_comparison->delta(item), item.size()));
}

QList<TileColoring::LegendEntry> GrowthColoring::legend() const
{
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("GrowthColoring", text);
    };
    return {
        {colorOf(Level::shrunkMuch), tr("Shrunk by half or more")},
        {colorOf(Level::shrunk), tr("Shrunk")},
        {colorOf(Level::unchanged), tr("Unchanged")},
        {colorOf(Level::grown), tr("Grown")},
        {colorOf(Level::grownMuch), tr("Grown by half or more")},
        {colorOf(Level::added), tr("New")},
        {restColor(), tr("Too small to show")},
    };
}
