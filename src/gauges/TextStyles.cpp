// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextStyles.h"

#include <QFontInfo>

QFont scaledFont(const QFont& base, qreal factor)
{
    QFont font = base;
    // A font set in pixels reports no point size; its resolved size serves instead.
    const qreal points = base.pointSizeF() > 0 ? base.pointSizeF() : QFontInfo(base).pointSizeF();
    font.setPointSizeF(points * factor);
    return font;
}
