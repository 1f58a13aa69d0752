// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SimpleEntry.h"

#include <QWidget>

namespace dunmarrow {

// Draws one entry: a caption naming the percentage shown, above the volume gauge grid.
// Built from the entry alone; the host builds a new one for every entry it shows.
class Dunmarrow_WidgetEntryView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Dunmarrow_WidgetEntryView)

public:
    explicit Dunmarrow_WidgetEntryView(const SimpleEntry& entry, QWidget* parent = nullptr);

    // One column for exactly one volume, so it is not drawn as half a row; two otherwise.
    [[nodiscard]] static int columnCount(qsizetype volumeCount);
    [[nodiscard]] static QString captionText(bool showPercentfull);
};

} // namespace dunmarrow
