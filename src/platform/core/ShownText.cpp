// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShownText.h"

#include <QFile>

// Writes out control characters and the separators 0x2028 and 0x2029 one UTF-16 unit at a time;
// shownPath() decodes first, then uses the same loop.
QString withControlsEscaped(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // The named escapes are tested before the range below 0x20, which would otherwise turn a
        // newline into \x0a.
        if (code == u'\n')
            shown += QStringLiteral("\\n");
        else if (code == u'\t')
            shown += QStringLiteral("\\t");
        else if (code == u'\r')
            shown += QStringLiteral("\\r");
        else if (code < 0x20 || code == 0x7f || (code >= 0x80 && code < 0xa0) || code == 0x2028 ||
                 code == 0x2029)
            shown +=
                QStringLiteral("\\x%1").arg(int(code), code > 0xff ? 4 : 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

QString shownPath(const QByteArray& path)
{
    return withControlsEscaped(QFile::decodeName(path));
}
