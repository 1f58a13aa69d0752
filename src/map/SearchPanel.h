// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class EntryList;
class MapState;
class QLineEdit;

// Search: entries below the focused folder whose name holds the text typed (with `*` or
// `?`, a pattern over the whole name), ignoring case, largest first, at most kLimit. Runs
// when Enter is pressed, and again when the focus or the result changes, while the panel
// is shown, else when it next is. GUI thread only; the state outlives it.
class SearchPanel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchPanel)

public:
    static constexpr std::size_t kLimit = 10'000;

    SearchPanel(MapState& state, QWidget* parent = nullptr);

    [[nodiscard]] EntryList& list() const { return *m_list; }
    // Searches for `text` now.
    void search(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void run();
    void invalidate();

    MapState& m_state;
    QLineEdit* m_text;
    EntryList* m_list;
    bool m_stale = false;
};
