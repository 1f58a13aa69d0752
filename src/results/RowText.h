// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// "name [size]", as a result row and the selected-folder line show an entry.
[[nodiscard]] QString folderRowText(const QString& name, qint64 size);
