// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpListView.h"

#include "HelpArticleView.h"
#include "SymbolIcon.h"
#include "TextStyles.h"

#include <QLabel>
#include <QListWidget>

namespace {
// Shows a sidebar of article titles beside the chosen article. fillSidebar numbers app and widget
// articles as one sequence and stores the number in each row; on a selection, showChosenRow reads
// it back, articleAt finds the article and showDetail swaps in a new view. The sidebar has to be
// added first, because the code takes splitter index 1 to be the detail.
constexpr int kArticleRole = Qt::UserRole;
constexpr int kSidebarWidth = 200;
} // namespace

HelpListView::HelpListView(QList<HelpArticle> articles, QList<HelpArticle> widgetArticles,
                           QWidget* parent)
    : QSplitter(Qt::Horizontal, parent), m_articles(std::move(articles)),
      m_widgetArticles(std::move(widgetArticles)), m_sidebar(new QListWidget)
{
    m_sidebar->setObjectName(QStringLiteral("helpSidebar"));
    m_sidebar->setIconSize(QSize(18, 18));
    m_sidebar->setSelectionMode(QAbstractItemView::SingleSelection);
    addWidget(m_sidebar);
    fillSidebar();
    if (m_articles.isEmpty()) {
        auto* none = new QLabel(tr("No articles available"));
        none->setAlignment(Qt::AlignCenter);
        showDetail(none);
    } else {
        showDetail(new HelpArticleView(m_articles.first()));
    }
    setChildrenCollapsible(false);
    // Extra width goes to the detail column, while the sidebar keeps its own when the window
    // grows.
    setStretchFactor(1, 1);
    setSizes({kSidebarWidth, 4 * kSidebarWidth});
    connect(m_sidebar, &QListWidget::itemSelectionChanged, this, &HelpListView::showChosenRow);
}

const HelpArticle* HelpListView::shownArticle() const
{
    // The cast gives null for the "No articles available" label. The returned pointer refers into
    // the current view and dies with it when another row is chosen.
    const auto* view = qobject_cast<const HelpArticleView*>(widget(1));
    return view ? &view->article() : nullptr;
}

void HelpListView::fillSidebar()
{
    if (m_articles.isEmpty())
        return;
    addSection(tr("App Help"), 0, m_articles.size());
    // With three app articles and one widget article, the first section covers indexes 0 to 2 and
    // this one index 3.
    addSection(tr("Widget Help"), m_articles.size(), m_widgetArticles.size());
}

// Rows carry the article's index in app articles followed by widget articles.
const HelpArticle& HelpListView::articleAt(qsizetype i) const
{
    // For i = 3 and three app articles this reads widget article 0; i must stay below the two
    // sizes added together.
    return i < m_articles.size() ? m_articles[i] : m_widgetArticles[i - m_articles.size()];
}

void HelpListView::addSection(const QString& header, qsizetype first, qsizetype count)
{
    auto* headerItem = new QListWidgetItem(header, m_sidebar);
    // Without flags a header cannot be selected, so showChosenRow only meets rows that carry an
    // index.
    headerItem->setFlags(Qt::NoItemFlags);
    // Not greyed out like a disabled row: a header is read, not skipped.
    headerItem->setForeground(m_sidebar->palette().brush(QPalette::Active, QPalette::WindowText));
    QFont font = scaledFont(m_sidebar->font(), 0.9);
    font.setBold(true);
    headerItem->setFont(font);
    for (qsizetype i = first; i < first + count; ++i) {
        const HelpArticle& article = articleAt(i);
        auto* row = new QListWidgetItem(symbolIcon(article.icon), article.title, m_sidebar);
        row->setData(kArticleRole, QVariant::fromValue(i));
    }
}

void HelpListView::showDetail(QWidget* detail)
{
    if (count() > 1) {
        // The column widths are saved and restored around the swap, so the divider stays where the
        // user put it. replaceWidget hands back the old widget without a parent, so it is deleted
        // here.
        const QList<int> widths = sizes();
        delete replaceWidget(1, detail);
        setSizes(widths);
    } else
        addWidget(detail);
}

void HelpListView::showChosenRow()
{
    // An emptied selection leaves the current article in place.
    const QList<QListWidgetItem*> chosen = m_sidebar->selectedItems();
    if (chosen.isEmpty())
        return;
    showDetail(
        new HelpArticleView(articleAt(chosen.first()->data(kArticleRole).value<qsizetype>())));
}
