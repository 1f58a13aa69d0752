// SPDX-License-Identifier: GPL-3.0-or-later
#include "VolumePanelView.h"

#include "StorageInfoView.h"
#include "TextStyles.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// Lays a heading over the volume gauges inside the rounded panel. The gauges hold the state, both
// the volume list and the percent flag, so each setter passes on the half it does not change.
constexpr qreal kHeadingOpacity = 0.1;
} // namespace

VolumePanelView::VolumePanelView(QWidget* parent)
    : RoundedPanel(kHeadingOpacity, parent), m_heading(new QLabel(this)),
      m_gauges(new StorageInfoView({}, kColumns, true, this))
{
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setFont(footnoteFont(font()));
    contentLayout()->addWidget(m_heading);
    contentLayout()->addWidget(m_gauges);
    // The gauges were built with true already, so this only fills in the heading.
    setShowPercentFull(true);
}

void VolumePanelView::setShowPercentFull(bool showPercentFull)
{
    const QString text = showPercentFull ? tr("Percent full - all mounted volumes")
                                         : tr("Percent free - all mounted volumes");
    // Upper-cased after translation, so translators work on the normal sentence.
    m_heading->setText(text.toUpper());
    // Every refresh passes the flag, mostly unchanged; only a change needs the cells anew.
    if (showPercentFull != m_gauges->showPercentFull())
        m_gauges->setVolumes(m_gauges->volumes(), kColumns, showPercentFull);
}

void VolumePanelView::setVolumes(QList<VolumeInfo> volumes)
{
    m_gauges->setVolumes(std::move(volumes), kColumns, m_gauges->showPercentFull());
}
