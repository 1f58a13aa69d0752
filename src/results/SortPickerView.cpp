// SPDX-License-Identifier: GPL-3.0-or-later
#include "SortPickerView.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

// Ties a combo box to the sort order in AppData. Each row carries its order as an int in the item
// data, so both directions go by value and not by row number. A pick calls setSortOrder();
// sortOrderChanged, and the constructor once, run showOrder() to select the matching row.
QString sortOrderLabel(SortOrder order)
{
    switch (order) {
    case SortOrder::nameAsc:
        return QCoreApplication::translate("SortOrder", "Name Ascending (A-Z)");
    case SortOrder::nameDesc:
        return QCoreApplication::translate("SortOrder", "Name Descending (Z-A)");
    case SortOrder::sizeAsc:
        return QCoreApplication::translate("SortOrder", "Size Ascending (Smallest First)");
    case SortOrder::sizeDesc:
        return QCoreApplication::translate("SortOrder", "Size Descending (Largest First)");
    }
    return {};
}

SortPickerView::SortPickerView(AppData& appData, QWidget* parent)
    : QWidget(parent), m_appData(appData), m_picker(new QComboBox(this))
{
    for (SortOrder order : allSortOrders)
        m_picker->addItem(
            QCoreApplication::translate("SortOrder", sortOrderLabel(order).toUtf8().constData()),
            int(order));
    auto* label = new QLabel(tr("Sort By"), this);
    label->setBuddy(m_picker);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(m_picker, 1);

    // activated fires on the user's choice only, so the setCurrentIndex() in showOrder() does not
    // write back to AppData.
    connect(m_picker, &QComboBox::activated, this, [this](int row) {
        m_appData.setSortOrder(SortOrder(m_picker->itemData(row).toInt()));
    });
    connect(&m_appData, &AppData::sortOrderChanged, this, &SortPickerView::showOrder);
    showOrder();
}

void SortPickerView::showOrder()
{
    const QSignalBlocker blocker(m_picker);
    // findData() gives -1 for an order without a row, which leaves the picker with nothing
    // selected.
    m_picker->setCurrentIndex(m_picker->findData(int(m_appData.sortOrder())));
}
