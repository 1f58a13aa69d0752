// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchPanel.h"

#include "EntryList.h"
#include "MapState.h"
#include "TreeQueries.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <utility>

// Searches names below the focused folder and lists the hits. Enter and search() lead straight to
// run(), as does a focus change while the panel is visible. A hidden panel only empties its list
// and sets m_stale, and showEvent() then runs the owed search once.
SearchPanel::SearchPanel(MapState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_text(new QLineEdit(this)),
      m_list(new EntryList(state, this))
{
    m_text->setPlaceholderText(tr("Name contains… (or a pattern with * and ?), then Enter"));
    m_text->setClearButtonEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_list, 1);
    connect(m_text, &QLineEdit::returnPressed, this, &SearchPanel::run);
    // Follows every new result and edit too (focusChanged comes after each).
    connect(&m_state, &MapState::focusChanged, this, &SearchPanel::invalidate);
}

void SearchPanel::invalidate()
{
    if (isVisible())
        return run();
    m_stale = true;
    m_list->setNodes({}); // its entries may not be in the new result
}

void SearchPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Reads and clears the flag in one step, so showing the panel again without a change does not
    // search again.
    if (std::exchange(m_stale, false))
        run();
}

void SearchPanel::search(const QString& text)
{
    m_text->setText(text);
    run();
}

void SearchPanel::run()
{
    m_stale = false;
    const FolderItem focus = m_state.focus();
    // Checked before the tree and the focus index are used; an empty text lists nothing.
    if (!focus.isValid() || m_text->text().isEmpty()) {
        m_list->setNodes({});
        return;
    }
    m_list->setNodes(searchNames(*m_state.tree(), focus.index(), m_text->text(), kLimit,
                                 m_state.links().repeatedFolders()));
}
