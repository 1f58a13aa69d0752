// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

// Text styles relative to the widget's own font, so they follow the user's font size:
// a subheadline is a little smaller than body text, a footnote smaller still.
[[nodiscard]] QFont scaledFont(const QFont& base, qreal factor);
[[nodiscard]] inline QFont subheadlineFont(const QFont& base)
{
    return scaledFont(base, 11.0 / 13);
}
[[nodiscard]] inline QFont footnoteFont(const QFont& base)
{
    return scaledFont(base, 10.0 / 13);
}
