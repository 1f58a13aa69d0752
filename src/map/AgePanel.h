// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TreeQueries.h"

#include <QDate>
#include <QWidget>

class EntryList;
class MapState;
class QComboBox;

// Age: a histogram of the bytes of the files below the focused folder by when they were
// last modified (the last twelve months one by one, then years), and a filter "Older
// than …" whose matching files are listed, largest first (at most kLimit), and can be
// selected together. Found again whenever the focus or the result changes, while the panel
// is shown, else when it next is. GUI thread only; the state outlives it.
class AgePanel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AgePanel)

public:
    static constexpr std::size_t kLimit = 10'000;

    AgePanel(MapState& state, QWidget* parent = nullptr);

    [[nodiscard]] EntryList& list() const { return *m_list; }
    [[nodiscard]] const AgeHistogram& histogram() const { return m_histogram; }
    // "Today" for the histogram and the filter (the current day unless set, for tests).
    void setToday(QDate today);
    // Lists the files older than `months` months (one of the filter's choices).
    void setOlderThanMonths(int months);
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void invalidate();
    void filter();

    MapState& m_state;
    QDate m_today;
    AgeHistogram m_histogram;
    QWidget* m_chart;
    QComboBox* m_olderThan;
    EntryList* m_list;
    bool m_stale = true;
};
