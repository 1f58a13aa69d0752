// SPDX-License-Identifier: GPL-3.0-or-later
#include "TreemapView.h"

#include "CushionRenderer.h"
#include "FormatBytes.h"
#include "LinkNote.h"
#include "MapColumns.h"
#include "MapState.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>

// Shows the focused folder as a picture of tiles and turns mouse and key input into selection,
// focus changes and signals. State changes, resizing and a new colouring only mark the layout
// dirty; ensureLaidOut() rebuilds tiles and image together at the next paint or input. Tile
// numbers index m_tiles, so they hold only until the next layout, and handlers call
// ensureLaidOut() before they look one up. Tile 0 is the focused folder itself, and -1 means no
// tile.
TreemapView::TreemapView(MapState& state, std::unique_ptr<TileColoring> coloring, QWidget* parent)
    : QWidget(parent), m_state(state), m_coloring(std::move(coloring))
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(200, 150);
    // Qt then does not clear the background before a paint, so paintEvent() has to cover the whole
    // widget, with the image or with a plain fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (auto signal : {&MapState::resultChanged, &MapState::treeEdited, &MapState::focusChanged})
        connect(&m_state, signal, this, &TreemapView::invalidate);
    connect(&m_state, &MapState::selectionChanged, this, [this] { update(); });
}

TreemapView::~TreemapView() = default;

void TreemapView::setColoring(std::unique_ptr<TileColoring> coloring)
{
    m_coloring = std::move(coloring);
    invalidate();
    emit coloringChanged();
}

void TreemapView::invalidate()
{
    // The hovered number belongs to the old tiles, so it is dropped along with them.
    m_dirty = true;
    m_hovered = -1;
    update();
}

void TreemapView::ensureLaidOut()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    // Tiles and image are in device pixels, for a sharp picture on scaled screens: a 400 x 300
    // widget at ratio 1.5 is laid out as 600 x 450. Setting the ratio on the image makes it draw
    // at 400 x 300 again.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    const FolderItem focus = m_state.focus();
    m_tiles = focus.isValid() ? layoutTreemap(focus, QRectF(QPointF(0, 0), QSizeF(pixels)))
                              : std::vector<MapTile>{};
    if (focus.isValid())
        m_image = renderCushions(m_tiles, *m_state.tree(), *m_coloring, pixels);
    else
        m_image = QImage();
    m_image.setDevicePixelRatio(ratio);
}

int TreemapView::tileOf(std::uint32_t node) const
{
    // A Rest tile carries a node too, but it stands for entries too small for tiles of their own,
    // so it never counts as that node's tile.
    for (std::size_t i = 0; i < m_tiles.size(); ++i)
        if (m_tiles[i].node == node && m_tiles[i].kind != MapTile::Rest)
            return int(i);
    return -1;
}

int TreemapView::tileAtPoint(const QPointF& logical) const
{
    // Events come in logical coordinates and tiles are in device pixels; logicalRect() converts
    // the other way for drawing.
    return tileAt(m_tiles, logical * devicePixelRatioF());
}

QRectF TreemapView::logicalRect(int tile) const
{
    const QRectF& rect = m_tiles[std::size_t(tile)].rect;
    const qreal ratio = devicePixelRatioF();
    return QRectF(rect.topLeft() / ratio, rect.size() / ratio);
}

void TreemapView::paintEvent(QPaintEvent*)
{
    ensureLaidOut();
    QPainter painter(this);
    if (m_image.isNull()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    painter.drawImage(QPointF(0, 0), m_image);
    // Tile 0 gets no hover outline, as it would frame the whole map. The half-pixel inset keeps
    // the one-pixel pen inside the tile.
    if (m_hovered > 0) {
        painter.setPen(QPen(QColor(255, 255, 255, 200), 1));
        painter.drawRect(logicalRect(m_hovered).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    paintLabels(painter);
    paintSelection(painter);
}

void TreemapView::paintLabels(QPainter& painter) const
{
    // The entries of the folder shown, name over size, where both fit inside the tile.
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    for (std::size_t i = 1; i < m_tiles.size(); ++i) {
        const MapTile& tile = m_tiles[i];
        if (tile.depth != 1 || tile.kind == MapTile::Rest)
            continue;
        const QRectF room = logicalRect(int(i)).adjusted(4, 3, -4, -3);
        // Needs room for two lines: with a line height of 16, a tile at least 38 high, as 6 go to
        // the margins.
        if (room.height() < 2 * line)
            continue;
        const FolderItem item = m_state.item(tile.node);
        // Reached through a followed link: the same files may be shown elsewhere too.
        const QString name =
            isThroughLink(m_state, tile.node) ? QStringLiteral("↪ ") + item.name() : item.name();
        const QString size = QString::fromStdString(formatBytes(item.size()));
        if (metrics.horizontalAdvance(name) > room.width() ||
            metrics.horizontalAdvance(size) > room.width())
            continue;
        const QString text = name + u'\n' + size;
        // A dark copy one pixel down and right goes first, so the white text stays readable on
        // light tiles.
        painter.setPen(QColor(0, 0, 0, 170));
        painter.drawText(room.translated(1, 1), Qt::AlignLeft | Qt::AlignTop, text);
        painter.setPen(Qt::white);
        painter.drawText(room, Qt::AlignLeft | Qt::AlignTop, text);
    }
}

void TreemapView::paintSelection(QPainter& painter) const
{
    if (m_state.selectedNodes().empty())
        return;
    const std::optional<std::uint32_t> current = m_state.selection();
    for (std::size_t i = 1; i < m_tiles.size(); ++i) {
        const MapTile& tile = m_tiles[i];
        if (tile.kind == MapTile::Rest || !m_state.isSelected(tile.node))
            continue;
        const QRectF outline = logicalRect(int(i)).adjusted(1, 1, -1, -1);
        // Without a current entry the optional is empty and equals no node, so each selected tile
        // gets the plain outline.
        const bool isCurrent = tile.node == current;
        // The wider black line goes under the light one and shows at its edges, which keeps the
        // outline visible on light and dark tiles.
        painter.setPen(QPen(Qt::black, isCurrent ? 3 : 2));
        painter.drawRect(outline);
        painter.setPen(QPen(isCurrent ? QColor(255, 230, 80) : QColor(255, 255, 255), 1.5));
        painter.drawRect(outline);
    }
}

void TreemapView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only marks the layout, so several resizes before the next paint cost one rendering.
    invalidate();
}

void TreemapView::hoverAt(const QPointF& point)
{
    // A move can arrive after an invalidation but before the paint, when the old tiles no longer
    // match the state.
    ensureLaidOut();
    const int tile = tileAtPoint(point);
    // Moves within one tile end here without a repaint.
    if (tile == m_hovered)
        return;
    m_hovered = tile;
    update();
}

void TreemapView::selectTile(int tile, Qt::KeyboardModifiers modifiers)
{
    if (tile <= 0)
        return; // the focused folder itself is not a choice: it is what the map shows
    const std::uint32_t node = m_tiles[std::size_t(tile)].node;
    // Ctrl is tested first, so it wins when Shift is held as well.
    if (modifiers & Qt::ControlModifier)
        m_state.toggleSelected(node);
    else if (modifiers & Qt::ShiftModifier)
        m_state.setSelection(m_state.selectedNodes(), node);
    else
        m_state.select(node);
}

void TreemapView::activate(int tile)
{
    if (tile <= 0)
        return;
    const MapTile& hit = m_tiles[std::size_t(tile)];
    const FolderItem item = m_state.item(hit.node);
    if (item.isFolder())
        m_state.setFocus(hit.node);
    else
        emit activated(hit.node);
}

void TreemapView::mousePressEvent(QMouseEvent* event)
{
    ensureLaidOut();
    const int tile = tileAtPoint(event->position());
    // A right click on a selected tile keeps the selection, so the menu acts on all of it.
    const bool keep = event->button() == Qt::RightButton && tile > 0 &&
                      m_state.isSelected(m_tiles[std::size_t(tile)].node);
    // A press outside the tiles or on tile 0 leaves the selection as it was, since selectTile()
    // ignores both.
    if (!keep)
        selectTile(tile, event->modifiers());
    QWidget::mousePressEvent(event);
}

void TreemapView::mouseDoubleClickEvent(QMouseEvent* event)
{
    ensureLaidOut();
    // The first press of the double click has already gone through mousePressEvent(), so the entry
    // is normally selected by now.
    activate(tileAtPoint(event->position()));
}

void TreemapView::mouseMoveEvent(QMouseEvent* event)
{
    hoverAt(event->position());
}

void TreemapView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hovered = -1;
    update();
}

void TreemapView::contextMenuEvent(QContextMenuEvent* event)
{
    ensureLaidOut();
    // A menu asked for by keyboard does not point at a tile, so it acts on the selection as it
    // stands.
    if (event->reason() == QContextMenuEvent::Mouse) {
        const int tile = tileAtPoint(event->pos());
        if (tile > 0 && !m_state.isSelected(m_tiles[std::size_t(tile)].node))
            selectTile(tile);
    }
    if (!m_state.selectedNodes().empty())
        emit contextMenuWanted(event->globalPos());
}

void TreemapView::moveSelection(int dx, int dy)
{
    const std::optional<std::uint32_t> selected = m_state.selection();
    const int from = selected ? tileOf(*selected) : -1;
    // With nothing selected, or a current entry that has no tile, the move starts at tile 1. A map
    // without such a tile passes -1, which selectTile() ignores.
    if (from <= 0) {
        selectTile(m_tiles.size() > 1 ? 1 : -1); // the largest entry
        return;
    }
    const MapTile& tile = m_tiles[std::size_t(from)];
    const QPointF center = tile.rect.center();
    // Probes one device pixel beyond the edge, level with the centre: for a tile from x 100 to 200
    // and y 40 to 80, moving right tests (201, 60).
    const QPointF probe(dx < 0   ? tile.rect.left() - 1
                        : dx > 0 ? tile.rect.right() + 1
                                 : center.x(),
                        dy < 0   ? tile.rect.top() - 1
                        : dy > 0 ? tile.rect.bottom() + 1
                                 : center.y());
    int next = tileAt(m_tiles, probe);
    // The neighbour at the same level, or the nearest level above when there is none.
    while (next > 0 && m_tiles[std::size_t(next)].depth > tile.depth)
        next = m_tiles[std::size_t(next)].parentTile;
    // At the map's edge, or when the neighbour is tile 0 or a Rest tile, the selection stays put.
    if (next > 0 && m_tiles[std::size_t(next)].kind != MapTile::Rest)
        selectTile(next);
}

void TreemapView::keyPressEvent(QKeyEvent* event)
{
    ensureLaidOut();
    const std::optional<std::uint32_t> selected = m_state.selection();
    switch (event->key()) {
    case Qt::Key_Left:
        return moveSelection(-1, 0);
    case Qt::Key_Right:
        return moveSelection(1, 0);
    case Qt::Key_Up:
        if (event->modifiers() & Qt::AltModifier)
            return m_state.focusUp();
        return moveSelection(0, -1);
    case Qt::Key_Down:
        return moveSelection(0, 1);
    case Qt::Key_Backspace:
        return m_state.focusUp();
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A current entry without a tile of its own gives -1, and activate() then does nothing.
        if (selected)
            activate(tileOf(*selected));
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

QString TreemapView::toolTipFor(int tile) const
{
    if (tile < 0)
        return {};
    const std::uint32_t node = m_tiles[std::size_t(tile)].node;
    const FolderItem item = m_state.item(node);
    const std::uint32_t parent = m_state.index().parentOf(node);
    const std::int64_t whole = m_state.tree()->root().size();
    // The tip is rich text, so the path is escaped: a name holding < or & would otherwise be read
    // as markup.
    QString text = QFile::decodeName(m_state.pathOf(node)).toHtmlEscaped() +
                   QStringLiteral("<br>") + QString::fromStdString(formatBytes(item.size()));
    // The tree's root has no parent, so its tip gives only the share of the whole.
    if (parent != TreeIndex::kNone)
        text += tr(" · %1 of its folder")
                    .arg(percentText(shareOf(item.size(), m_state.item(parent).size())));
    text += tr(" · %1 of all").arg(percentText(shareOf(item.size(), whole)));
    if (m_tiles[std::size_t(tile)].kind == MapTile::Rest)
        text += QStringLiteral("<br>") + tr("(entries too small to show one by one)");
    return QStringLiteral("<qt>") + text + QStringLiteral("</qt>");
}

bool TreemapView::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    ensureLaidOut();
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text = toolTipFor(tileAtPoint(help->pos()));
    // Off the tiles there is no text, and a tip still open from an earlier tile is taken down.
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, this);
    // Tells Qt the tooltip event is dealt with; other events go to the base class, which passes
    // them on to the handlers above.
    return true;
}
