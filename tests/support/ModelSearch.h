// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractItemModel>
#include <QString>

// The child row of `parent` whose display text is `name`; invalid when there is none.
inline QModelIndex childNamed(const QAbstractItemModel& model, const QModelIndex& parent,
                              const QString& name)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex child = model.index(row, 0, parent);
        if (child.data().toString() == name)
            return child;
    }
    return {};
}
