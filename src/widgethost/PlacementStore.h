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
// never used. Const and holding only the path: any thread, several at once (two writes
// running together each write a draft of their own).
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
    // A damaged file (see isDamagedSettingsFile) gives an empty list too: a copy is kept as
    // "<file>.damaged", one line says so, and the next save replaces the file. May block on
    // a dead network mount: never on the GUI thread.
    [[nodiscard]] QList<PlacedWidget> load() const;
    // Creates the folder that holds the file. Empty when it exists now, otherwise
    // "<folder>: <system error>".
    [[nodiscard]] std::string createFolder() const;
    // Creates the folder when missing. False (after printing one line with the reason) when
    // the file could not be written. writeDraft, then replaceWithDraft.
    [[nodiscard]] bool save(const QList<PlacedWidget>& widgets) const;
    // The first half of a save: the list written and synced into a new file of its own
    // beside the file (where a link leads, for a list kept through one), the folder made
    // when missing. That file's path; empty after printing one line with the reason.
    [[nodiscard]] QString writeDraft(const QList<PlacedWidget>& widgets) const;
    // The second half: renames the draft over the file, so the list changes in one step.
    // False after printing one line with the reason; the draft is gone either way.
    [[nodiscard]] bool replaceWithDraft(const QString& draft) const;
    // Removes a draft that is not wanted any more.
    static void discardDraft(const QString& draft);

    [[nodiscard]] const QString& filePath() const { return m_filePath; }

private:
    // Where the list's bytes are: the file, or where it leads when it is a link.
    [[nodiscard]] QString target() const;
    // Keeps a damaged file as "<file>.damaged" and says so in one line.
    void setAsideDamaged() const;
    void reportSaveProblem(const std::string& problem) const;

    QString m_filePath;
};

} // namespace dunmarrow
