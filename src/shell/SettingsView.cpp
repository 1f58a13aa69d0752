// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsView.h"

#include "AppData.h"
#include "SettingsPage.h"
#include "SymbolIcon.h"

#include <QLabel>

namespace {
constexpr qreal captionScale = 0.85;
} // namespace

SettingsView::SettingsView(AppData& appData, SettingsStore& settings, QWidget* parent)
    : QTabWidget(parent),
      m_appSettings(new SettingsPage(settings, QStringLiteral("showVolumesPanel"),
                                     tr("Show Volumes Info Panel"),
                                     [&appData](bool on) { appData.setShowVolumesPanel(on); })),
      m_infoPanel(new SettingsPage(settings, QStringLiteral("showPercentFull"),
                                   tr("Show Percent Full"),
                                   [&appData](bool on) { appData.setShowPercentFull(on); })),
      m_caption(new QLabel)
{
    setWindowTitle(tr("Settings"));
    setFixedSize(fixedWidth, fixedHeight);
    QFont font = m_caption->font();
    font.setPointSizeF(font.pointSizeF() * captionScale);
    m_caption->setFont(font);
    m_infoPanel->addBelow(m_caption);
    showCaption(m_infoPanel->storedValue());
    connect(m_infoPanel, &SettingsPage::settingChanged, this, &SettingsView::showCaption);
    addTab(m_appSettings, symbolIcon(QStringLiteral("gear")), tr("App Settings"));
    addTab(m_infoPanel, symbolIcon(QStringLiteral("info.circle")), tr("Info Panel"));
}

void SettingsView::showCaption(bool percentFull)
{
    m_caption->setText(percentFull ? tr("SHOWING GAUGES AS PERCENT FULL")
                                   : tr("SHOWING GAUGES AS PERCENT FREE"));
}
