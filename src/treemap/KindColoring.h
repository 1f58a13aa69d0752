// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileKinds.h"
#include "TileColoring.h"

// The default colouring: one colour per kind of file; a folder drawn as a single tile
// takes the colour of the area that is not laid out.
class KindColoring : public TileColoring
{
public:
    [[nodiscard]] QColor colorOf(const FolderItem& item) override;
    [[nodiscard]] QList<LegendEntry> legend() const override;
    [[nodiscard]] static QColor colorOf(FileKind kind);

private:
    KindClassifier m_kinds;
};
