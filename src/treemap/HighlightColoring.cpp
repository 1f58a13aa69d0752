// SPDX-License-Identifier: GPL-3.0-or-later
#include "HighlightColoring.h"

HighlightColoring::HighlightColoring(std::unique_ptr<TileColoring> base,
                                     std::function<bool(const FolderItem&)> matches)
    : m_base(std::move(base)), m_matches(std::move(matches))
{
}

QColor HighlightColoring::dimmed(const QColor& color)
{
    // A quarter of the colour over a mid grey: still tells the tiles apart, clearly behind.
    const auto mix = [](int channel) { return (channel + 3 * 0x70) / 4; };
    return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}

QColor HighlightColoring::colorOf(const FolderItem& item)
{
    const QColor color = m_base->colorOf(item);
    return !item.isFolder() && m_matches(item) ? color : dimmed(color);
}

QList<TileColoring::LegendEntry> HighlightColoring::legend() const
{
    return m_base->legend();
}

QColor HighlightColoring::restColor() const
{
    return dimmed(m_base->restColor());
}
