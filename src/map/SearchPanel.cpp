// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchPanel.h"

#include "EntryList.h"
#include "MapState.h"
#include "TreeQueries.h"

#include <QLineEdit>
#include <QVBoxLayout>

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
    for (auto signal : {&MapState::resultChanged, &MapState::treeEdited, &MapState::focusChanged})
        connect(&m_state, signal, this, &SearchPanel::run);
}

void SearchPanel::search(const QString& text)
{
    m_text->setText(text);
    run();
}

void SearchPanel::run()
{
    const FolderItem focus = m_state.focus();
    if (!focus.isValid() || m_text->text().isEmpty()) {
        m_list->setNodes({});
        return;
    }
    m_list->setNodes(searchNames(*m_state.tree(), focus.index(), m_text->text(), kLimit));
}
