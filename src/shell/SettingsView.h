// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTabWidget>

class AppData;
class QLabel;
class SettingsPage;
class SettingsStore;

// The settings window: "App Settings" with "Show Volumes Info Panel" and "Info Panel" with
// "Show Percent Full" and a caption naming the gauge mode. Each tab writes its flag to the
// store and into AppData, and copies the stored flag into AppData whenever it appears;
// it never reads AppData. Does not own what it is given. GUI thread only.
class SettingsView : public QTabWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsView)

public:
    SettingsView(AppData& appData, SettingsStore& settings, QWidget* parent = nullptr);

    [[nodiscard]] SettingsPage* appSettingsPage() const { return m_appSettings; }
    [[nodiscard]] SettingsPage* infoPanelPage() const { return m_infoPanel; }
    [[nodiscard]] QLabel* gaugeCaption() const { return m_caption; }

    static constexpr int kFixedWidth = 300;
    static constexpr int kFixedHeight = 200;

private:
    void showCaption(bool percentFull);

    SettingsPage* m_appSettings;
    SettingsPage* m_infoPanel;
    QLabel* m_caption;
};
