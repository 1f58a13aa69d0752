// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppData.h"
#include "FolderPicker.h"
#include "SettingsStore.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class MainWindow;

// What the content factory of a main window gets; the references outlive the window.
struct ContentContext
{
    AppData& appData;
    SettingsStore& settings;
    FolderPicker& folderPicker;
    // A folder named on the command line: the content chooses it as if it was confirmed
    // in the folder panel, before it first comes on screen.
    std::optional<QUrl> initialFolder;
    // Scan files named on the command line: the content opens them as its first result.
    QStringList scanFiles;
};

// Everything the application is made of that tests replace.
struct ShellEnvironment
{
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<FolderPicker> folderPicker;
    // Makes the content of one main window (a ContentView in the application).
    std::function<QWidget*(const ContentContext&)> makeContent;
    QUrl developerWebsite;
    // Opens an address in the default browser.
    std::function<bool(const QUrl&)> openUrl;
    // Shows the Map of the main window holding `content` (made by makeContent).
    std::function<void(QWidget* content, AppData& appData, SettingsStore& settings)> showMap;
    // Ends the scan running in a content made by makeContent; none when unset.
    std::function<void(QWidget* content)> stopScan = {};
    // Calls `changed` now and whenever a scan starts or ends in `content`; none when unset.
    std::function<void(QWidget* content, std::function<void(bool running)> changed)>
        followScanRunning = {};
};

// The application: owns the one AppData, the settings store and the folder picker, and
// opens the main window, the single settings window and the single help window. The
// settings and help windows are made when first asked for and again after being closed;
// they never keep the application running once the main windows are closed.
// GUI thread only.
class DunmarrowApp : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DunmarrowApp)

public:
    explicit DunmarrowApp(ShellEnvironment environment, QObject* parent = nullptr);
    ~DunmarrowApp() override;

    [[nodiscard]] AppData& appData() { return m_appData; }

    // Makes and shows a main window; the stored display settings reach AppData first.
    MainWindow* openMainWindow(const std::optional<QUrl>& initialFolder = std::nullopt,
                               const QStringList& scanFiles = {});
    void openSettings();
    void openHelp();
    void openDeveloperWebsite();

    [[nodiscard]] QWidget* settingsWindow() const { return m_settingsWindow; }
    [[nodiscard]] QWidget* helpWindow() const { return m_helpWindow; }

private:
    void loadDisplaySettings();
    // The newest main window on screen, or null.
    [[nodiscard]] QWidget* activeMainWindow() const;
    static void present(QWidget* window);

    ShellEnvironment m_env;
    AppData m_appData;
    QList<QPointer<MainWindow>> m_mainWindows;
    QPointer<QWidget> m_settingsWindow;
    QPointer<QWidget> m_helpWindow;
};
