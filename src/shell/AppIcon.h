// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// The application icon: a rounded blue tile holding a capacity ring and three result
// rows. The same design is kept by hand as the SVG under packaging/; the PNG sizes are
// rendered from this painting at build time.
inline const QString appIconName = QStringLiteral("org.dunmarrow.Dunmarrow");

// Any thread (paints into an image, needs no application object).
[[nodiscard]] QImage appIconImage(int size);
// The installed theme icon when there is one, otherwise the painted one. GUI thread.
[[nodiscard]] QIcon appIcon();
