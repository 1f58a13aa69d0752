// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgePanel.h"

#include "EntryList.h"
#include "FormatBytes.h"
#include "MapState.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The histogram as horizontal bars, newest at the top, each labelled with its period and
// its bytes.
class AgeChart : public QWidget
{
public:
    AgeChart(const AgeHistogram& histogram, QWidget* parent)
        : QWidget(parent), m_histogram(histogram)
    {
        setMinimumHeight(120);
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        // One row more than there are bars, for the "?" row; the hint stops growing at 24 rows.
        const int rows = int(m_histogram.bars.size()) + 1;
        return {300, std::min(rows, 24) * (fontMetrics().height() + 2)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Starts at 1 or more, so the scaling below never divides by zero, even with an empty
        // histogram.
        std::int64_t most = std::max<std::int64_t>(m_histogram.unknownBytes, 1);
        for (const AgeBar& bar : m_histogram.bars)
            most = std::max(most, bar.bytes);
        const int line = fontMetrics().height() + 2;
        const int labelWidth = fontMetrics().horizontalAdvance(QStringLiteral("0000-00  "));
        const int sizeWidth = fontMetrics().horizontalAdvance(QStringLiteral("000.00 MB "));
        const int barRoom = std::max(10, width() - labelWidth - sizeWidth);
        int y = 0;
        const auto row = [&](const QString& label, std::int64_t bytes) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(QRect(0, y, labelWidth, line), Qt::AlignVCenter, label);
            // Scaled against the largest row: with 200 pixels of room, 250 bytes out of a most of
            // 1000 give 50. A row with some bytes still gets one pixel when this rounds down to 0.
            const int length = int(double(barRoom) * double(bytes) / double(most));
            painter.fillRect(
                QRect(labelWidth, y + 3, std::max(length, bytes > 0 ? 1 : 0), line - 6),
                palette().color(QPalette::Highlight));
            painter.drawText(QRect(labelWidth + length + 4, y, sizeWidth, line), Qt::AlignVCenter,
                             QString::fromStdString(formatBytes(bytes)));
            y += line;
        };
        for (const AgeBar& bar : m_histogram.bars)
            row(bar.label, bar.bytes);
        // Tests the file count, not the bytes, so empty files of unknown age still get their row.
        if (m_histogram.unknownFiles > 0)
            row(AgePanel::tr("?"), m_histogram.unknownBytes);
    }

private:
    // Refers to the panel's own histogram, which refresh() assigns in place, so the chart only
    // needs an update() to show new figures.
    const AgeHistogram& m_histogram;
};

} // namespace

AgePanel::AgePanel(MapState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_today(QDate::currentDate()),
      m_chart(new AgeChart(m_histogram, this)), m_olderThan(new QComboBox(this)),
      m_list(new EntryList(state, this))
{
    // The item data is always in months, whatever the label says: 24 reads as 2 years. filter()
    // and setOlderThanMonths() rely on it.
    for (const int months : {1, 3, 6, 12, 24, 60, 120})
        m_olderThan->addItem(months < 12 ? tr("Older than %n month(s)", nullptr, months)
                                         : tr("Older than %n year(s)", nullptr, months / 12),
                             months);
    // Index 3 is 12 months. Set before the signal is connected, so filter() does not run during
    // construction.
    m_olderThan->setCurrentIndex(3);
    auto* selectAll = new QPushButton(tr("Select All"), this);
    auto* controls = new QHBoxLayout;
    controls->addWidget(m_olderThan);
    controls->addStretch(1);
    controls->addWidget(selectAll);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_chart);
    layout->addLayout(controls);
    layout->addWidget(m_list, 1);
    // Follows every new result and edit too (focusChanged comes after each).
    connect(&m_state, &MapState::focusChanged, this, &AgePanel::invalidate);
    connect(m_olderThan, &QComboBox::currentIndexChanged, this, &AgePanel::filter);
    connect(selectAll, &QPushButton::clicked, m_list, &EntryList::selectAll);
}

void AgePanel::setToday(QDate today)
{
    m_today = today;
    invalidate();
}

void AgePanel::setOlderThanMonths(int months)
{
    // A number that is not among the choices leaves the current one in place.
    const int at = m_olderThan->findData(months);
    if (at >= 0)
        m_olderThan->setCurrentIndex(at);
    // Needed when the choice was already current, as the combo box then emits no signal.
    filter();
}

// Marks the figures out of date and recomputes them at once only if the panel is visible;
// otherwise showEvent() does it later through refresh().
void AgePanel::invalidate()
{
    m_stale = true;
    if (isVisible())
        refresh();
    else
        m_list->setNodes({}); // its entries may not be in the new result
}

void AgePanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

void AgePanel::refresh()
{
    // Makes repeated shows cheap: nothing is recomputed until invalidate() has run again.
    if (!m_stale)
        return;
    m_stale = false;
    const FolderItem focus = m_state.focus();
    m_histogram = focus.isValid() ? ageHistogram(*m_state.tree(), focus.index(), m_today,
                                                 m_state.links().repeatedFolders())
                                  : AgeHistogram{};
    // The number of bars may have changed, and the size hint depends on it.
    m_chart->updateGeometry();
    m_chart->update();
    filter();
}

void AgePanel::filter()
{
    const FolderItem focus = m_state.focus();
    if (!focus.isValid()) {
        m_list->setNodes({});
        return;
    }
    const int months = m_olderThan->currentData().toInt();
    // The cutoff is counted in calendar months, and addMonths() falls back to the month's last
    // day: one month before 31 March is 28 or 29 February.
    m_list->setNodes(filesOlderThan(*m_state.tree(), focus.index(),
                                    dayOf(m_today.addMonths(-months)), kLimit,
                                    m_state.links().repeatedFolders()));
}
