// SPDX-License-Identifier: GPL-3.0-or-later
#include "DunmarrowApp.h"

#include "DisplaySettings.h"
#include "HelpView.h"
#include "MainWindow.h"
#include "SettingsView.h"

#include <QApplication>
#include <QScreen>

namespace {
constexpr QSize helpWindowSize{760, 560};
} // namespace

DunmarrowApp::DunmarrowApp(ShellEnvironment environment, QObject* parent)
    : QObject(parent), m_env(std::move(environment))
{
}

// The windows refer to the store, the picker and AppData: they go first.
DunmarrowApp::~DunmarrowApp()
{
    delete m_helpWindow;
    delete m_settingsWindow;
    for (const QPointer<MainWindow>& window : std::as_const(m_mainWindows))
        delete window;
}

MainWindow* DunmarrowApp::openMainWindow(const std::optional<QUrl>& initialFolder)
{
    loadDisplaySettings();
    QWidget* content = m_env.makeContent(
        ContentContext{m_appData, *m_env.settings, *m_env.folderPicker, initialFolder});
    ShellCommands commands{[this] { openSettings(); }, [this] { openHelp(); },
                           [this] { openDeveloperWebsite(); }, &QApplication::closeAllWindows};
    commands.stopScan = [this, content] {
        if (m_env.stopScan)
            m_env.stopScan(content);
    };
    commands.measure = [this](const QString& key, bool defaultValue) {
        return m_env.settings->flag(key, defaultValue);
    };
    commands.setMeasure = [this](const QString& key, bool on) { m_env.settings->setFlag(key, on); };
    auto* window = new MainWindow(content, std::move(commands));
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_mainWindows.removeAll(nullptr);
    m_mainWindows.append(window);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->fitIdealSize(screen->availableGeometry());
    window->show();
    return window;
}

void DunmarrowApp::loadDisplaySettings()
{
    m_appData.setShowVolumesPanel(
        m_env.settings->flag(kShowVolumesPanelKey, kDisplaySettingDefault));
    m_appData.setShowPercentFull(m_env.settings->flag(kShowPercentFullKey, kDisplaySettingDefault));
}

void DunmarrowApp::openSettings()
{
    if (!m_settingsWindow)
        m_settingsWindow = new SettingsView(m_appData, *m_env.settings);
    present(m_settingsWindow);
}

void DunmarrowApp::openHelp()
{
    if (!m_helpWindow) {
        m_helpWindow = new HelpView;
        m_helpWindow->setObjectName(QStringLiteral("helpView"));
        m_helpWindow->resize(helpWindowSize);
    }
    present(m_helpWindow);
}

void DunmarrowApp::openDeveloperWebsite()
{
    m_env.openUrl(m_env.developerWebsite);
}

void DunmarrowApp::present(QWidget* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->show();
    window->raise();
    window->activateWindow();
}
