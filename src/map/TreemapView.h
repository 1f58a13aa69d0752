// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TileColoring.h"
#include "TreemapLayout.h"

#include <QImage>
#include <QWidget>
#include <memory>
#include <vector>

class MapState;
class QPainter;

// The treemap of the focused folder, drawn with cushions and kept as an image: the image
// is laid out and rendered again only when the size, the focus or the result changes, so
// hovering and selecting only draw outlines over it. Clicking selects, double-clicking a
// folder (or Enter on it) zooms in, Backspace or Alt+Up goes up, the arrow keys move the
// selection to the neighbouring tile; Ctrl+click adds or removes a tile, Shift+click adds.
// Hovering shows the entry's path, size and shares. The entries of the folder shown carry
// their name and size where both fit in the tile.
// GUI thread only; the state outlives the view.
class TreemapView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TreemapView)

public:
    TreemapView(MapState& state, std::unique_ptr<TileColoring> coloring, QWidget* parent = nullptr);
    ~TreemapView() override;

    // Replaces the colouring (the default colours by kind) and draws anew.
    void setColoring(std::unique_ptr<TileColoring> coloring);
    [[nodiscard]] TileColoring& coloring() const { return *m_coloring; }
    // Lays out and renders now if anything changed since the last picture.
    void ensureLaidOut();
    [[nodiscard]] const std::vector<MapTile>& tiles() const { return m_tiles; }
    [[nodiscard]] int hoveredTile() const { return m_hovered; }
    // The tile of a tree entry, or -1 when it is not laid out on its own.
    [[nodiscard]] int tileOf(std::uint32_t node) const;
    void hoverAt(const QPointF& point);
    [[nodiscard]] QString toolTipFor(int tile) const;

signals:
    void activated(std::uint32_t node); // Enter or double-click on a file
    void coloringChanged();
    void contextMenuWanted(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    void invalidate();
    [[nodiscard]] int tileAtPoint(const QPointF& logical) const;
    [[nodiscard]] QRectF logicalRect(int tile) const;
    // Selects the tile's entry alone, or with Ctrl adds or takes it out, with Shift adds it.
    void selectTile(int tile, Qt::KeyboardModifiers modifiers = {});
    void paintSelection(QPainter& painter) const;
    void paintLabels(QPainter& painter) const;
    void moveSelection(int dx, int dy);
    void activate(int tile);

    MapState& m_state;
    std::unique_ptr<TileColoring> m_coloring;
    std::vector<MapTile> m_tiles;
    QImage m_image;
    bool m_dirty = true;
    int m_hovered = -1;
};
