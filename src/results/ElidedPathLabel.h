// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// One line made of a sentence around a path ("Selected folder: %1 [%2]"). text() is always
// the whole line (for accessibility and copying); when it is too long for the label, the
// line drawn shortens only the path, in the middle, so the words around it (the folder's
// size) stay visible. The whole path is the tooltip. GUI thread only.
class ElidedPathLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ElidedPathLabel)

public:
    explicit ElidedPathLabel(QWidget* parent = nullptr);

    // sentence holds %1 where the path goes.
    void setPathLine(const QString& sentence, const QString& path);
    // The line as drawn at the label's present width.
    [[nodiscard]] QString shownText() const;

    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QString withPath(const QString& path) const;

    QString m_sentence;
    QString m_path;
};
