// SPDX-License-Identifier: GPL-3.0-or-later
#include "KindColoring.h"

#include <QCoreApplication>

QColor KindColoring::colorOf(FileKind kind)
{
    // Saturated but not glaring, told apart also by people with red-green weakness.
    static const QRgb colors[kFileKindCount] = {
        0x3d8fd6, // images: blue
        0xd65a3d, // video: red-orange
        0x2fb5a5, // audio: teal
        0xe6c13c, // documents: yellow
        0x9b5fc9, // archives: purple
        0x5cb84a, // code: green
        0xd64f9a, // executables and libraries: magenta
        0xb8a48c, // other: sand
    };
    return QColor::fromRgb(colors[int(kind)]);
}

QColor KindColoring::colorOf(const FolderItem& item)
{
    return item.isFolder() ? restColor() : colorOf(m_kinds.kindOf(item.nameBytes()));
}

QList<TileColoring::LegendEntry> KindColoring::legend() const
{
    QList<LegendEntry> entries;
    for (int kind = 0; kind < kFileKindCount; ++kind)
        entries.append({colorOf(FileKind(kind)), fileKindName(FileKind(kind))});
    entries.append({restColor(), QCoreApplication::translate("KindColoring", "Too small to show")});
    return entries;
}
