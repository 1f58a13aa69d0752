// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HelpArticle.h"

#include <QWidget>

class HelpListView;

// The content of the help window. Made without arguments it holds the built-in articles
// (fresh ids for every view). Reads no setting and no application state.
class HelpView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpView)

public:
    explicit HelpView(QWidget* parent = nullptr);
    HelpView(QList<HelpArticle> appArticles, QList<HelpArticle> widgetArticles,
             QWidget* parent = nullptr);

    [[nodiscard]] const QList<HelpArticle>& appArticles() const { return m_appArticles; }
    [[nodiscard]] const QList<HelpArticle>& widgetArticles() const { return m_widgetArticles; }
    [[nodiscard]] HelpListView* listView() const { return m_list; }

private:
    QList<HelpArticle> m_appArticles;
    QList<HelpArticle> m_widgetArticles;
    HelpListView* m_list;
};
