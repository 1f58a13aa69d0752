// SPDX-License-Identifier: GPL-3.0-or-later
#include "LargestFilesPanel.h"

#include "EntryList.h"
#include "MapState.h"
#include "TreeQueries.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

// Puts a count box above a list of files and fills that list lazily. A focus change, an edited
// count and setCount() all lead to invalidate(), which marks the list stale, then searches at once
// if the panel is visible or empties the list if it is hidden. showEvent() calls refresh() too,
// and refresh() searches only while m_stale is set, so showing an unchanged panel again costs no
// search.
LargestFilesPanel::LargestFilesPanel(MapState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_count(new QSpinBox(this)),
      m_list(new EntryList(state, this))
{
    m_count->setRange(1, 1'000'000);
    m_count->setValue(kDefaultCount);
    m_count->setGroupSeparatorShown(true);
    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(tr("Largest files below the folder shown:"), this));
    controls->addWidget(m_count);
    controls->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(m_list, 1);
    // Follows every new result and edit too (focusChanged comes after each).
    connect(&m_state, &MapState::focusChanged, this, &LargestFilesPanel::invalidate);
    // Fires once the user has finished typing, so entering 5000 does not search for 5, 50 and 500
    // first.
    connect(m_count, &QSpinBox::editingFinished, this, &LargestFilesPanel::invalidate);
}

void LargestFilesPanel::setCount(int count)
{
    m_count->setValue(count);
    // setValue() does not emit editingFinished, so the new count takes effect only through this
    // call.
    invalidate();
}

void LargestFilesPanel::invalidate()
{
    m_stale = true;
    if (isVisible())
        refresh();
    else
        m_list->setNodes({}); // its entries may not be in the new result
}

void LargestFilesPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

void LargestFilesPanel::refresh()
{
    if (!m_stale)
        return;
    m_stale = false;
    const FolderItem focus = m_state.focus();
    // The tree is dereferenced only when the focus is valid; otherwise the list is emptied.
    m_list->setNodes(focus.isValid() ? largestFiles(*m_state.tree(), focus.index(),
                                                    std::size_t(m_count->value()),
                                                    m_state.links().repeatedFolders())
                                     : std::vector<std::uint32_t>{});
}
