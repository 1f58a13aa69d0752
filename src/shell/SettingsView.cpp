// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsView.h"

#include "AppData.h"
#include "DisplaySettings.h"
#include "SettingsPage.h"
#include "SymbolIcon.h"
#include "TextStyles.h"

#include <QCheckBox>
#include <QLabel>

namespace {
// Builds the two settings tabs and keeps the gauge caption in step with the percent box. A change
// passes from a SettingsPage through its lambda into AppData, and then by settingChanged to
// showCaption.
constexpr qreal kCaptionScale = 0.85;
} // namespace

// The lambdas hold `appData` by reference, so it must outlive the pages. The parentless pages and
// caption get their parents from addTab and addBelow.
SettingsView::SettingsView(AppData& appData, SettingsStore& settings, QWidget* parent)
    : QTabWidget(parent),
      m_appSettings(new SettingsPage(settings, kShowVolumesPanelKey, tr("Show Volumes Info Panel"),
                                     [&appData](bool on) { appData.setShowVolumesPanel(on); })),
      m_infoPanel(new SettingsPage(settings, kShowPercentFullKey, tr("Show Percent Full"),
                                   [&appData](bool on) { appData.setShowPercentFull(on); })),
      m_caption(new QLabel)
{
    setWindowTitle(tr("Settings"));
    setFixedSize(kFixedWidth, kFixedHeight);
    m_caption->setFont(scaledFont(m_caption->font(), kCaptionScale));
    m_infoPanel->addBelow(m_caption);
    // Called once directly, because setting the box in the page's constructor emitted no
    // settingChanged that this view could receive.
    showCaption(m_infoPanel->toggle()->isChecked());
    connect(m_infoPanel, &SettingsPage::settingChanged, this, &SettingsView::showCaption);
    addTab(m_appSettings, symbolIcon(QStringLiteral("gear")), tr("App Settings"));
    addTab(m_infoPanel, symbolIcon(QStringLiteral("info.circle")), tr("Info Panel"));
}

void SettingsView::showCaption(bool percentFull)
{
    m_caption->setText(percentFull ? tr("SHOWING GAUGES AS PERCENT FULL")
                                   : tr("SHOWING GAUGES AS PERCENT FREE"));
}
