// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>
#include <optional>

// Asks the user for one existing folder. Modal: returns once the user has closed the
// panel, with the chosen folder, or nullopt when cancelled. Which window the panel belongs
// to is the implementation's affair, so the state layer that asks knows no widgets.
// GUI thread only.
class FolderPicker
{
public:
    virtual ~FolderPicker() = default;
    [[nodiscard]] virtual std::optional<QUrl> chooseFolder() = 0;

    // Where the next panel opens; an empty URL means the home folder.
    void setStartFolder(const QUrl& folder) { m_startFolder = folder; }

protected:
    QUrl m_startFolder;
};
