// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <functional>

class QAction;

// What the menus ask of the application; each is called on the GUI thread.
struct ShellCommands
{
    std::function<void()> openSettings;
    std::function<void()> openHelp;
    std::function<void()> openDeveloperWebsite;
    std::function<void()> quit;
    std::function<void()> showMap; // this window's Map
    // The Scan menu: ends this window's scan; reads and stores a measure flag.
    std::function<void()> stopScan = {};
    std::function<bool(const QString& key, bool defaultValue)> measure = {};
    std::function<void(const QString& key, bool on)> setMeasure = {};
};

// A main window: the given content with its size limits, and the menu bar. The File menu's
// scan entries only show the shortcuts that the content's buttons answer to; they stay
// disabled so that a disabled entry never takes a key press from a button on screen. The
// content's own actions (QWidget::actions()) follow them in the File menu, and the
// content's window title, if it has one, is the window's.
// Takes ownership of the content. GUI thread only.
class MainWindow : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    MainWindow(QWidget* content, ShellCommands commands, QWidget* parent = nullptr);

    static constexpr QSize kMinimumContentSize{750, 475};
    static constexpr QSize kIdealContentSize{850, 750};

    // Sizes the window so the content gets its ideal size, as far as `available` (the
    // screen's free area) allows.
    void fitIdealSize(const QRect& available);
    // Stop Scan is enabled only while the content's scan runs.
    void setScanRunning(bool running);

private:
    void buildFileMenu();
    void buildEditMenu();
    void buildScanMenu();
    void buildViewMenu();
    void buildHelpMenu();
    QAction* addCommand(QMenu* menu, const QString& text, const QList<QKeySequence>& keys,
                        const std::function<void()>& command);

    ShellCommands m_commands;
    QAction* m_stopScan = nullptr;
};
