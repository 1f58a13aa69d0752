// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PlacedWidget.h"

#include <QList>
#include <QString>

namespace dunmarrow {

// The host's own configuration file: the placed widgets, in placement order. Writes
// replace the file atomically (a new file beside it, synced, renamed over it), so a kill,
// crash or power loss at any moment leaves the old or the new list. Nothing here waits for
// a lock: the file's own "<file>.lock", which QSettings takes while it writes in place, is
// never used. Any one thread at a time.
class PlacementStore
{
public:
    explicit PlacementStore(QString filePath);

    // ~/.config/Dunmarrow/WidgetHost.conf (XDG_CONFIG_HOME honoured).
    [[nodiscard]] static QString defaultFilePath();

    // The stored widgets; records with no kind, no id or an unknown size print one line
    // each and are skipped; a record repeating an earlier id gets a new one (one line). A
    // stored count beyond the records present is reported once and bounded by them. A
    // missing file gives an empty list; so does something other than a regular file in its
    // place (a FIFO would block the start), with one line, and the next save replaces it.
    [[nodiscard]] QList<PlacedWidget> load() const;
    // Creates the folder that holds the file. Empty when it exists now, otherwise
    // "<folder>: <system error>".
    [[nodiscard]] std::string createFolder() const;
    // Creates the folder when missing. False (after printing one line with the reason) when
    // the file could not be written.
    [[nodiscard]] bool save(const QList<PlacedWidget>& widgets) const;

    [[nodiscard]] const QString& filePath() const { return m_filePath; }

private:
    // Empty on success, else what failed.
    [[nodiscard]] std::string replaceFile(const QList<PlacedWidget>& widgets) const;

    QString m_filePath;
};

} // namespace dunmarrow
