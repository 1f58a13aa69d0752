// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>

// A file URL's path as the window shows it.
[[nodiscard]] inline QString displayPath(const QUrl& url)
{
    return url.toLocalFile();
}
