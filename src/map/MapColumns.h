// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderTree.h"
#include "TreeComparison.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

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

// Name, Size, Share (of the entry's folder, as a bar and a percentage), Items (below),
// Modified (the day, as YYYY-MM-DD).
[[nodiscard]] QList<MapColumn> defaultMapColumns();

// Change: the size gained ("+1.20 MB") or lost ("−300.00 KB") since the comparison's older
// scan, sorting by the signed amount; the whole size for a new entry. Empty for entries of
// any tree other than the comparison's current one.
[[nodiscard]] MapColumn changeMapColumn(std::shared_ptr<const TreeComparison> comparison);

// A byte count with its sign: "+" for a gain, "−" (minus sign) for a loss, none for 0.
[[nodiscard]] QString signedBytesText(std::int64_t delta);

// The calendar day (UTC) of a stored modification day; the text is empty when not known.
[[nodiscard]] QDate dateOfDay(std::uint16_t day);
[[nodiscard]] QString dayText(std::uint16_t day);

// A share in percent with one decimal, "0.0 %" for a whole of 0.
[[nodiscard]] QString percentText(double fraction);
[[nodiscard]] double shareOf(std::int64_t part, std::int64_t whole);
