// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpView.h"

#include "HelpListView.h"

#include <QVBoxLayout>

// Fills the help window with a HelpListView, using the built-in articles unless the caller passes
// its own.
HelpView::HelpView(QWidget* parent)
    : HelpView(defaultAppArticles(), defaultWidgetArticles(), parent)
{
}

// The list is built from the members, not from the parameters, which have been moved from by then;
// the members must therefore stay declared before m_list.
HelpView::HelpView(QList<HelpArticle> appArticles, QList<HelpArticle> widgetArticles,
                   QWidget* parent)
    : QWidget(parent), m_appArticles(std::move(appArticles)),
      m_widgetArticles(std::move(widgetArticles)),
      m_list(new HelpListView(m_appArticles, m_widgetArticles))
{
    setWindowTitle(tr("Help"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
}
