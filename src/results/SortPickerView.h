// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppData.h"

#include <QWidget>

class QComboBox;

// The label the "Sort By" picker shows for an order.
[[nodiscard]] QString sortOrderLabel(SortOrder order);

// "Sort By" and one entry per order, in declaration order, bound both ways to
// AppData.sortOrder. GUI thread only; AppData must outlive it.
class SortPickerView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SortPickerView)

public:
    explicit SortPickerView(AppData& appData, QWidget* parent = nullptr);

    [[nodiscard]] QComboBox* picker() const { return m_picker; }

private:
    void showOrder();

    AppData& m_appData;
    QComboBox* m_picker;
};
