// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class MapState;

// One column of the list beside the map. The list is built from a list of these, so a
// column is added (say, the change since another scan) by appending one, without touching
// the model. `value` gives what the cell shows (text, or for a bar column the fraction to
// fill, see `isBar`); `sortKey` what the column sorts by (a number or text).
struct MapColumn
{
    QString title;
    std::function<QVariant(const MapState&, const FolderItem&)> value;
    std::function<QVariant(const MapState&, const FolderItem&)> sortKey;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool isBar = false; // value is a fraction 0…1, drawn as a share bar with its percentage
};

// Name, Size, Share (of the focused folder, as a bar and a percentage), Entries (below).
[[nodiscard]] QList<MapColumn> defaultMapColumns();

// A share in percent with one decimal, "0.0 %" for a whole of 0.
[[nodiscard]] QString percentText(double fraction);
[[nodiscard]] double shareOf(std::int64_t part, std::int64_t whole);
