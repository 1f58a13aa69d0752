// SPDX-License-Identifier: GPL-3.0-or-later
#include "ElidedPathLabel.h"

#include <QPainter>
#include <QStyle>

namespace {
// The path keeps at least this many characters' room when space is short.
constexpr int kShortestPath = 12;
} // namespace

// Keeps the whole line as the label's text and works out a shortened one from the current width at
// each paint. The sentence and the path are stored apart, so the words can be measured without the
// path. Plain text format keeps markup characters in a folder name literal.
ElidedPathLabel::ElidedPathLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void ElidedPathLabel::setPathLine(const QString& sentence, const QString& path)
{
    m_sentence = sentence;
    m_path = path;
    setToolTip(path);
    setText(withPath(path));
}

QString ElidedPathLabel::withPath(const QString& path) const
{
    return m_sentence.isEmpty() ? path : m_sentence.arg(path);
}

QString ElidedPathLabel::shownText() const
{
    const QFontMetrics metrics = fontMetrics();
    const int room = contentsRect().width() - metrics.horizontalAdvance(withPath(QString()));
    // With 300 pixels of contents and 180 taken by the words, a path up to 120 wide is drawn whole
    // and a longer one is elided to 120. Words wider than the label make the room negative, hence
    // the clamp to zero.
    if (metrics.horizontalAdvance(m_path) <= room)
        return text();
    return withPath(metrics.elidedText(m_path, Qt::ElideMiddle, std::max(room, 0)));
}

QSize ElidedPathLabel::minimumSizeHint() const
{
    const QString shortest = withPath(QString(kShortestPath, u'x'));
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(shortest) + margins.left() + margins.right(),
            QLabel::minimumSizeHint().height()};
}

void ElidedPathLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(),
                          shownText(), foregroundRole());
}
