// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpArticleView.h"

#include "TextStyles.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kBodyTopPadding = 10;
constexpr qreal kTitleScale = 1.75;
} // namespace

HelpArticleView::HelpArticleView(HelpArticle article, QWidget* parent)
    : QScrollArea(parent), m_article(std::move(article))
{
    setObjectName(QStringLiteral("helpArticleView"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(makeTitle());
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);
    column->addSpacing(kBodyTopPadding);
    column->addWidget(makeBody());
    column->addStretch(1);
    setWidget(page);
}

QLabel* HelpArticleView::makeTitle() const
{
    auto* title = new QLabel(m_article.title);
    title->setObjectName(QStringLiteral("articleTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(scaledFont(title->font(), kTitleScale));
    title->setWordWrap(true);
    return title;
}

QLabel* HelpArticleView::makeBody() const
{
    auto* body = new QLabel(m_article.body);
    body->setObjectName(QStringLiteral("articleBody"));
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return body;
}
