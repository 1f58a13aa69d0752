// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class MapState;
class QHBoxLayout;

// The path of the focused folder as a row of buttons, the scanned folder first; a click on
// one focuses that folder. GUI thread only; the state outlives it.
class BreadcrumbBar : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BreadcrumbBar)

public:
    explicit BreadcrumbBar(MapState& state, QWidget* parent = nullptr);

private:
    void rebuild();

    MapState& m_state;
    QHBoxLayout* m_row;
};
