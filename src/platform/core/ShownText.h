// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Text from the disk as a dialog shows it: control characters (a newline in a name, an
// escape sequence) written out as "\n", "\t" or "\x1b", so a name can never look like two
// paths or change how the rest is shown. A backslash stays as it is.
[[nodiscard]] QString withControlsEscaped(const QString& text);
// A raw path or name (QFile::decodeName), escaped as above.
[[nodiscard]] QString shownPath(const QByteArray& path);
