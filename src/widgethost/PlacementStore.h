// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PlacedWidget.h"

#include <QList>
#include <QString>

namespace dunmarrow {

// The host's own configuration file: the placed widgets, in placement order. Writes
// replace the file atomically, so a crash or power loss leaves the old or the new list.
class PlacementStore
{
public:
    explicit PlacementStore(QString filePath);

    // ~/.config/Dunmarrow/WidgetHost.conf (XDG_CONFIG_HOME honoured).
    [[nodiscard]] static QString defaultFilePath();

    // The stored widgets; records with no kind, no id or an unknown size print one line
    // each and are skipped; a record repeating an earlier id gets a new one (one line). A
    // stored count beyond the records present is reported once and bounded by them. A
    // missing file gives an empty list.
    [[nodiscard]] QList<PlacedWidget> load() const;
    // False (after printing one line) when the file could not be written.
    [[nodiscard]] bool save(const QList<PlacedWidget>& widgets) const;

    [[nodiscard]] const QString& filePath() const { return m_filePath; }

private:
    QString m_filePath;
};

} // namespace dunmarrow
