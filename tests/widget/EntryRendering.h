// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Dunmarrow_Widget.h"
#include "WidgetFace.h"

#include <QImage>

namespace dunmarrow {

// Sample volumes for pictures: a spread of fill levels, each band colour represented.
inline QList<VolumeInfo> sampleVolumes(int count)
{
    static const char* const names[] = {"System",  "Home",  "Backup",  "Photos",   "Music",
                                        "Scratch", "Games", "Archive", "USB Stick"};
    // Paired with names by index, so both arrays need nine entries; i % 9 starts over when more
    // volumes are asked for.
    static const int usedPercent[] = {62, 35, 91, 78, 12, 50, 100, 66, 8};
    QList<VolumeInfo> volumes;
    for (int i = 0; i < count; ++i) {
        // Sizes grow in steps of 250 GB. For i = 1 the total is 500 GB, of which 35 percent is
        // used, leaving 325 GB free.
        const qint64 total = (i + 1) * 250'000'000'000LL;
        volumes.append({QStringLiteral("uuid:%1").arg(i), QString::fromLatin1(names[i % 9]), total,
                        total * (100 - usedPercent[i % 9]) / 100,
                        QUrl(QStringLiteral("file:///mnt/v%1/").arg(i)),
                        i % 3 ? QStringLiteral("ext4") : QStringLiteral("btrfs")});
    }
    return volumes;
}

// The widget as the host draws it: rounded base, backdrop and the entry view.
inline std::unique_ptr<WidgetFace> makeFace(const SimpleEntry& entry, WidgetFamily family)
{
    // The provider can return an empty list because showEntry below hands the face its entry
    // directly.
    auto definition = std::make_shared<Dunmarrow_Widget>(
        Provider([] { return QList<VolumeInfo>{}; }, std::make_shared<SystemClock>()));
    auto face = std::make_unique<WidgetFace>(definition, family);
    face->setAttribute(Qt::WA_TranslucentBackground);
    face->showEntry(AnyEntry::make(entry));
    return face;
}

inline QImage renderFace(WidgetFace& face)
{
    // Twice the pixels at a device pixel ratio of 2 keep the layout size but double the sharpness.
    QImage image(face.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    // A new QImage holds undefined pixels, and with DrawChildren alone no window background covers
    // them.
    image.fill(Qt::transparent);
    face.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

} // namespace dunmarrow
