// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class EntryList;
class MapState;
class QSpinBox;

// Largest Files: the N largest files below the focused folder (1,000 unless changed), with
// their paths, sizes and days. Found again whenever the focus or the result changes (an
// entry moved to the trash leaves the list at once), while the panel is shown, else when it
// next is. GUI thread only; the state outlives it.
class LargestFilesPanel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LargestFilesPanel)

public:
    static constexpr int kDefaultCount = 1'000;

    LargestFilesPanel(MapState& state, QWidget* parent = nullptr);

    [[nodiscard]] EntryList& list() const { return *m_list; }
    void setCount(int count);
    // Finds the files now if anything changed since the last time.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void invalidate();

    MapState& m_state;
    QSpinBox* m_count;
    EntryList* m_list;
    bool m_stale = true;
};
