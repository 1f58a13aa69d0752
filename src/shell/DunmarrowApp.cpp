// SPDX-License-Identifier: GPL-3.0-or-later
#include "DunmarrowApp.h"

#include "DisplaySettings.h"
#include "HelpView.h"
#include "MainWindow.h"
#include "SettingsView.h"

#include <QApplication>
#include <QScreen>
#include <QShortcut>
#include <algorithm>

namespace {
// Opens the main, settings and help windows around one shared AppData and settings store. For a
// main window it loads the stored flags into AppData, has the environment make the content and
// hands a MainWindow callbacks that lead back here. The settings and help windows are made on
// request, placed over the newest visible main window and brought forward by present(). Windows
// delete themselves on close, so they are held through QPointer, and a null pointer means the
// window is gone.
constexpr QSize kHelpWindowSize{760, 560};

// Escape and Ctrl+W close a secondary window, as they do a dialog.
void closeOnKeys(QWidget* window)
{
    for (const QKeySequence& key :
         {QKeySequence(QKeySequence::Cancel), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(key, window);
        QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
    }
}

// Centres window over owner, kept on owner's screen.
void placeOver(QWidget* window, const QWidget* owner)
{
    if (!owner)
        return;
    // Before the first show the frame geometry may lack the decorations, so the window's own size
    // serves as a lower bound.
    QRect frame(QPoint(), window->frameGeometry().size().expandedTo(window->size()));
    frame.moveCenter(owner->frameGeometry().center());
    if (const QScreen* screen = owner->screen()) {
        const QRect area = screen->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires. With a screen from 0 to 1919 and a 760 wide frame, a left edge of 1420 becomes
        // 1159; a 2000 wide frame goes to 0.
        frame.moveLeft(std::clamp(frame.left(), area.left(),
                                  std::max(area.left(), area.right() - frame.width())));
        frame.moveTop(std::clamp(frame.top(), area.top(),
                                 std::max(area.top(), area.bottom() - frame.height())));
    }
    window->move(frame.topLeft());
}
} // namespace

DunmarrowApp::DunmarrowApp(ShellEnvironment environment, QObject* parent)
    : QObject(parent), m_env(std::move(environment))
{
}

// The windows refer to the store, the picker and AppData: they go first.
DunmarrowApp::~DunmarrowApp()
{
    // These windows are made without a parent, so nothing else would delete them here. A closed
    // one has left a null pointer, and deleting null does nothing.
    delete m_helpWindow;
    delete m_settingsWindow;
    for (const QPointer<MainWindow>& window : std::as_const(m_mainWindows))
        delete window;
}

MainWindow* DunmarrowApp::openMainWindow(const std::optional<QUrl>& initialFolder,
                                         const QStringList& scanFiles)
{
    loadDisplaySettings();
    // The store and the picker are dereferenced here, so the environment must supply both.
    QWidget* content = m_env.makeContent(
        ContentContext{m_appData, *m_env.settings, *m_env.folderPicker, initialFolder, scanFiles});
    ShellCommands commands{[this] { openSettings(); },
                           [this] { openHelp(); },
                           [this] { openDeveloperWebsite(); },
                           &QApplication::closeAllWindows,
                           {}};
    // The raw content pointer stays valid because the window that holds this command also owns the
    // content.
    if (m_env.showMap)
        commands.showMap = [this, content] { m_env.showMap(content, m_appData, *m_env.settings); };
    commands.stopScan = [this, content] {
        if (m_env.stopScan)
            m_env.stopScan(content);
    };
    commands.measure = [this](const QString& key, bool defaultValue) {
        return m_env.settings->flag(key, defaultValue);
    };
    commands.setMeasure = [this](const QString& key, bool on) { m_env.settings->setFlag(key, on); };
    auto* window = new MainWindow(content, std::move(commands));
    // Comes after the window is built, since the callback may run at once and needs the window's
    // Stop Scan action.
    if (m_env.followScanRunning)
        m_env.followScanRunning(content,
                                [window](bool running) { window->setScanRunning(running); });
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Closed windows leave null entries; dropping them here keeps the list from growing with every
    // window opened.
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
    // Placement happens only on creation, so asking again for an open window leaves it where the
    // user moved it.
    if (!m_settingsWindow) {
        m_settingsWindow = new SettingsView(m_appData, *m_env.settings);
        closeOnKeys(m_settingsWindow);
        placeOver(m_settingsWindow, activeMainWindow());
    }
    present(m_settingsWindow);
}

void DunmarrowApp::openHelp()
{
    if (!m_helpWindow) {
        m_helpWindow = new HelpView;
        m_helpWindow->setObjectName(QStringLiteral("helpView"));
        // Sized before placeOver, which centres the window by its current size.
        m_helpWindow->resize(kHelpWindowSize);
        closeOnKeys(m_helpWindow);
        placeOver(m_helpWindow, activeMainWindow());
    }
    present(m_helpWindow);
}

QWidget* DunmarrowApp::activeMainWindow() const
{
    // Goes by order of opening, not by focus: with A, B and C opened in turn and C closed, B is
    // returned.
    for (auto it = m_mainWindows.crbegin(); it != m_mainWindows.crend(); ++it) {
        if (*it && (*it)->isVisible())
            return *it;
    }
    return nullptr;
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
    // Showing a window that is already visible does not bring it forward, hence the raise and the
    // activation.
    window->raise();
    window->activateWindow();
}
