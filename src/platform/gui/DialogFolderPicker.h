// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderPicker.h"

// The desktop's folder chooser: a modal QFileDialog that accepts one existing folder, with
// the accept button "Select Folder". The dialog is created for each call and destroyed
// before the call returns, over the application's active window. The desktop's own dialog
// is used where the platform theme offers one. GUI thread only.
class DialogFolderPicker final : public FolderPicker
{
public:
    [[nodiscard]] std::optional<QUrl> chooseFolder() override;
};
