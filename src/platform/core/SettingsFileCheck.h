// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Whether an existing INI settings file is damaged: it holds NUL bytes or text that is not
// UTF-8 (random bytes mostly parse as some INI text, so the bytes themselves are looked
// at), or QSettings reports a format error. A file that cannot be opened is not called
// damaged: reading it reports an access error of its own. Opens and reads the file, so it
// may block on a dead network mount. Any thread.
[[nodiscard]] bool isDamagedSettingsFile(const QString& path);
