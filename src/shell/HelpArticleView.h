// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HelpArticle.h"

#include <QScrollArea>

class QLabel;

// One article as a vertically scrolling page: the title in a large font, a divider line
// and the body as plain text below it. Title and divider scroll with the body.
class HelpArticleView : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpArticleView)

public:
    explicit HelpArticleView(HelpArticle article, QWidget* parent = nullptr);

    [[nodiscard]] const HelpArticle& article() const { return m_article; }

private:
    [[nodiscard]] QLabel* makeTitle() const;
    [[nodiscard]] QLabel* makeBody() const;

    HelpArticle m_article;
};
