// SPDX-License-Identifier: GPL-3.0-or-later
#include "FreeSpaceLineView.h"

#include "FormatBytes.h"
#include "FreeSpaceTint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Shows free space as a title, a bar and a percentage, all set together from one pair of byte
// counts. setFigures() first asks freePercent() whether a share exists, then fills the texts, the
// bar and its colour. The tint is stored only in the bar's palette, where tint() reads it back.
QString bytesText(std::int64_t bytes)
{
    return QString::fromStdString(formatBytes(bytes));
}

// The bar's value in kSteps, from single-precision figures like the percentage beside it.
int barSteps(std::int64_t available, std::int64_t total)
{
    // total must not be 0, which setFigures() has ruled out by then. 25 of 100 gives 0.25 and so
    // 262144 steps; the clamp holds figures where available is negative or above total.
    const float share = float(available) / float(total);
    return std::clamp(int(share * float(FreeSpaceLineView::kSteps)), 0, FreeSpaceLineView::kSteps);
}

} // namespace

FreeSpaceLineView::FreeSpaceLineView(QWidget* parent)
    : QWidget(parent), m_title(new QLabel(this)), m_bar(new QProgressBar(this)),
      m_percent(new QLabel(this))
{
    // A volume name may contain markup characters, which plain text shows as they are.
    m_title->setTextFormat(Qt::PlainText);
    m_bar->setRange(0, kSteps);
    m_bar->setTextVisible(false);
    auto* titled = new QVBoxLayout;
    titled->setContentsMargins(0, 0, 0, 0);
    titled->addWidget(m_title);
    titled->addWidget(m_bar);
    auto* layout = new QHBoxLayout(this);
    const int padding = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    layout->setContentsMargins(padding, 0, padding, 0);
    layout->addLayout(titled, 1);
    layout->addWidget(m_percent, 0, Qt::AlignBottom);
}

bool FreeSpaceLineView::setFigures(const FolderVolumeFigures::FreeSpace& figures)
{
    // Asked before any widget is touched, so a refusal leaves the earlier figures standing.
    const std::optional<std::int64_t> percent = freePercent(figures.available, figures.total);
    if (!percent)
        return false;
    // One arg() call with all three texts replaces the markers in a single pass, so a "%2" within
    // the volume's name is not taken for a marker.
    m_title->setText(
        tr("Free space on selected volume [%1]: %2 / %3")
            .arg(figures.name, bytesText(figures.available), bytesText(figures.total)));
    m_bar->setValue(barSteps(figures.available, figures.total));
    QPalette palette = m_bar->palette();
    palette.setColor(QPalette::Highlight, tintColor(freeSpaceTint(*percent)));
    m_bar->setPalette(palette);
    //: %1 is a whole number of percent
    m_percent->setText(tr("%1% free").arg(static_cast<long long>(*percent)));
    return true;
}

QColor FreeSpaceLineView::tint() const
{
    return m_bar->palette().color(QPalette::Highlight);
}
