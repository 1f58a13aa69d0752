// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

class QAbstractItemModel;

// A table as CSV (RFC 4180): the header row, then every row of `model` (top level) in its
// order, each cell from `role` where the model gives one there, else its display text.
// Fields holding a comma, quote or line break are quoted, quotes doubled; lines end in CRLF.
[[nodiscard]] QString csvOf(const QAbstractItemModel& model, int role);

// One CSV field, quoted where it has to be.
[[nodiscard]] QString csvField(const QString& text);

// Writes `csv` (UTF-8) to the file at `path` in one step (writeFileAtomically); the error
// text, empty on success. May block on the file system: never on the GUI thread.
[[nodiscard]] std::string writeCsvFile(const std::string& path, const QString& csv);
