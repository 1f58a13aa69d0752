// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QItemSelectionModel>
#include <cstdint>
#include <functional>

class MapState;

// How an item view beside the map shares the state's selection. Both directions read the
// entry's tree index from each row's first column under `nodeRole`. GUI thread only.

// Makes the rows of the view the state's selection; its current row (when selected, else
// the last selected) becomes the current entry.
void takeViewSelection(MapState& state, const QItemSelectionModel& selection, int nodeRole);

// Selects the rows of the state's selected entries that `indexOf` finds in the view (an
// invalid index for one it does not show) and makes the current entry's row current,
// without scrolling. Returns that row (invalid when not shown).
QModelIndex showStateSelection(const MapState& state, QItemSelectionModel& selection,
                               const std::function<QModelIndex(std::uint32_t)>& indexOf);
