// SPDX-License-Identifier: GPL-3.0-or-later
#include "BreadcrumbBar.h"

#include "MapState.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

// Rebuilds the whole row whenever the result, the tree or the focus changes, instead of editing
// crumbs in place. A click only sets the focus in the shared state, whose signals lead back to
// rebuild().
BreadcrumbBar::BreadcrumbBar(MapState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(2);
    for (auto signal : {&MapState::resultChanged, &MapState::treeEdited, &MapState::focusChanged})
        connect(&m_state, signal, this, &BreadcrumbBar::rebuild);
    rebuild();
}

void BreadcrumbBar::rebuild()
{
    while (QLayoutItem* item = m_row->takeAt(0)) {
        // Deferred: the crumb that was clicked is still in its signal.
        if (QWidget* widget = item->widget()) {
            // Deletion waits for the event loop, so the old crumb is hidden now to keep it from
            // showing beside the new ones.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const FolderItem focus = m_state.focus();
    if (focus.isValid()) {
        const std::vector<std::uint32_t> chain = m_state.index().chainTo(focus.index());
        for (std::size_t i = 0; i < chain.size(); ++i) {
            if (i > 0)
                m_row->addWidget(new QLabel(QStringLiteral("›"), this));
            auto* crumb = new QToolButton(this);
            crumb->setAutoRaise(true);
            // The first crumb carries the full path, later ones just their name: "/home/user" ›
            // "docs".
            crumb->setText(i == 0 ? QFile::decodeName(m_state.pathOf(chain[i]))
                                  : m_state.item(chain[i]).name());
            if (i + 1 == chain.size()) { // the folder in focus: shown, nothing to go to
                QFont bold = crumb->font();
                bold.setBold(true);
                crumb->setFont(bold);
            }
            // Copied into the lambda, since chain is gone by the time of a click.
            const std::uint32_t node = chain[i];
            connect(crumb, &QToolButton::clicked, this, [this, node] { m_state.setFocus(node); });
            m_row->addWidget(crumb);
        }
    }
    // Pushes the crumbs together at the start; this item has no widget, hence the check above.
    m_row->addStretch(1);
}
