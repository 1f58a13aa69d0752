// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpArticleView.h"

#include "TextStyles.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Renders one help article as a scrolling page. The constructor stacks the title, a divider and
// the body in one column, and the body text passes through bodyAsRichText, which has
// lineAsRichText turn each line into its own HTML block. Article text is escaped before markup is
// added, so a character such as < appears as typed.
constexpr int kBodyTopPadding = 10;
constexpr qreal kTitleScale = 1.75;
const QString kBulletPrefix = QStringLiteral("    \u2022    ");

// One line of the article as rich text. A bullet line becomes a two-cell row, so its wrapped
// lines continue under the text rather than under the bullet; a blank line separates
// paragraphs.
QString lineAsRichText(const QString& line)
{
    // The nine characters of the prefix are cut off and the table draws its own bullet, so only
    // the text after them lands in the second cell.
    if (line.startsWith(kBulletPrefix))
        return QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\" style=\"margin-left:"
                              "24px\"><tr><td width=\"20\">\u2022</td><td>%1</td></tr></table>")
            .arg(line.mid(kBulletPrefix.size()).toHtmlEscaped());
    if (line.trimmed().isEmpty())
        return QStringLiteral("<div>&nbsp;</div>"); // an empty block would collapse
    // HTML collapses runs of spaces, so each group of four becomes non-breaking ones, which keeps
    // the gap in "1.    Begin the Scan:". Escaping has to come first, or it would turn the
    // ampersands of the inserted entities into text.
    return QStringLiteral("<div>%1</div>")
        .arg(line.toHtmlEscaped().replace(QStringLiteral("    "),
                                          QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;")));
}

QString bodyAsRichText(const QString& body)
{
    QString html;
    // The split keeps empty parts, so blank lines survive as paragraph gaps.
    for (const QString& line : body.split(u'\n'))
        html += lineAsRichText(line);
    return html;
}
} // namespace

HelpArticleView::HelpArticleView(HelpArticle article, QWidget* parent)
    : QScrollArea(parent), m_article(std::move(article))
{
    setObjectName(QStringLiteral("helpArticleView"));
    // Lets the page follow the viewport's width, so the labels wrap; with the horizontal bar off,
    // wider text could not be reached.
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
    // Takes up the spare height, so a short article stays at the top.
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
    auto* body = new QLabel(bodyAsRichText(m_article.body));
    body->setObjectName(QStringLiteral("articleBody"));
    body->setTextFormat(Qt::RichText);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return body;
}
