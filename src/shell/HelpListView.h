// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HelpArticle.h"

#include <QSplitter>

class QListWidget;

// The help window's two columns: a sidebar with the sections "App Help" and "Widget Help",
// one row per article, and a detail column. Before any row is chosen the detail shows the
// first app article, or "No articles available" when there are no app articles; then the
// sidebar stays empty, whatever widget articles there are.
class HelpListView : public QSplitter
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpListView)

public:
    HelpListView(QList<HelpArticle> articles, QList<HelpArticle> widgetArticles,
                 QWidget* parent = nullptr);

    [[nodiscard]] QListWidget* sidebar() const { return m_sidebar; }
    // The article in the detail column; nullptr while it shows "No articles available".
    [[nodiscard]] const HelpArticle* shownArticle() const;

private:
    void fillSidebar();
    void addSection(const QString& header, qsizetype first, qsizetype count);
    void showDetail(QWidget* detail);
    void showChosenRow();
    [[nodiscard]] const HelpArticle& articleAt(qsizetype i) const;

    QList<HelpArticle> m_articles;
    QList<HelpArticle> m_widgetArticles;
    QListWidget* m_sidebar;
};
