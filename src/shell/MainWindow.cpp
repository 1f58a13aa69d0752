// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow.h"

#include "ScanMeasureSettings.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// Some platform themes bind no key to a standard command; then the common Linux key serves.
QList<QKeySequence> standardKeys(QKeySequence::StandardKey command, QKeyCombination fallback)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(command);
    if (keys.isEmpty())
        keys.append(QKeySequence(fallback));
    return keys;
}

} // namespace

// The window takes ownership of the content and copies its title once. The content must be the
// central widget before the menus are built, since buildFileMenu reads its actions from there, and
// buildScanMenu creates the action that setScanRunning later switches.
MainWindow::MainWindow(QWidget* content, ShellCommands commands, QWidget* parent)
    : QMainWindow(parent), m_commands(std::move(commands))
{
    content->setMinimumSize(kMinimumContentSize);
    setWindowTitle(content->windowTitle());
    setCentralWidget(content);
    buildFileMenu();
    buildEditMenu();
    buildScanMenu();
    buildViewMenu();
    buildHelpMenu();
}

void MainWindow::fitIdealSize(const QRect& available)
{
    const QSize frame = frameGeometry().size() - geometry().size();
    // Takes the menu bar's size hint, as its real height is not settled before the window is first
    // laid out.
    const int chrome = menuBar()->sizeHint().height();
    QSize wanted = kIdealContentSize + QSize(0, chrome);
    // The frame is subtracted because resize() sets the size without decorations. With 768 pixels
    // available and a 30 pixel frame, the height is at most 738, unless the minimum size hint asks
    // for more: the next step lets that win over the screen.
    wanted = wanted.boundedTo(available.size() - frame);
    resize(wanted.expandedTo(minimumSizeHint()));
}

void MainWindow::setScanRunning(bool running)
{
    m_stopScan->setEnabled(running);
}

void MainWindow::buildFileMenu()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    const std::pair<QString, QKeySequence> scanEntries[] = {
        {tr("Select Folder"), QKeySequence(Qt::CTRL | Qt::Key_S)},
        {tr("Begin Scan"), QKeySequence(Qt::CTRL | Qt::Key_B)},
        {tr("Rescan Selected Folder"), QKeySequence(Qt::CTRL | Qt::Key_R)},
    };
    // Disabled entries take part in no shortcut match, so the keys reach the buttons.
    for (const auto& [text, key] : scanEntries)
        addCommand(file, text, {key}, {})->setEnabled(false);
    file->addSeparator();
    // The content's own commands (opening and saving scan files) come next.
    if (!centralWidget()->actions().isEmpty()) {
        // Adds the content's own action objects, not copies, so their enabled state and text stay
        // in step. Actions the content gains later do not appear here.
        file->addActions(centralWidget()->actions());
        file->addSeparator();
    }
    addCommand(file, tr("&Quit"), standardKeys(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q),
               m_commands.quit)
        ->setMenuRole(QAction::QuitRole);
}

void MainWindow::buildEditMenu()
{
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    addCommand(edit, tr("Settings..."),
               standardKeys(QKeySequence::Preferences, Qt::CTRL | Qt::Key_Comma),
               m_commands.openSettings)
        ->setMenuRole(QAction::PreferencesRole);
}

// Stop Scan, and the measures the next scan applies; the check marks are read afresh each
// time the menu opens, since another window may have changed them.
void MainWindow::buildScanMenu()
{
    QMenu* scan = menuBar()->addMenu(tr("S&can"));
    m_stopScan =
        addCommand(scan, tr("Stop Scan"), {QKeySequence(Qt::Key_Escape)}, m_commands.stopScan);
    // Disabled until setScanRunning(true), which also leaves Escape free for other uses while no
    // scan runs.
    m_stopScan->setEnabled(false);
    scan->addSeparator();
    // Holds pointers to the entries of scanMeasureSettings(), so these must outlive the window.
    std::vector<std::pair<QAction*, const ScanMeasureSetting*>> toggles;
    for (const ScanMeasureSetting& measure : scanMeasureSettings()) {
        QAction* action = scan->addAction(tr(measure.title));
        action->setCheckable(true);
        // Listens to triggered, not toggled: the setChecked calls in refresh emit only toggled, so
        // updating a check mark never writes back to the store.
        connect(action, &QAction::triggered, this, [this, key = measure.key](bool on) {
            if (m_commands.setMeasure)
                m_commands.setMeasure(key, on);
        });
        toggles.emplace_back(action, &measure);
    }
    // Copies the toggles, because the local vector is gone by the time the menu opens. Without a
    // measure callback the marks show the defaults.
    const auto refresh = [this, toggles] {
        for (const auto& [action, measure] : toggles)
            action->setChecked(m_commands.measure
                                   ? m_commands.measure(measure->key, measure->defaultValue)
                                   : measure->defaultValue);
    };
    refresh();
    connect(scan, &QMenu::aboutToShow, this, refresh);
}

void MainWindow::buildViewMenu()
{
    QMenu* view = menuBar()->addMenu(tr("&View"));
    addCommand(view, tr("Show Map"), {QKeySequence(Qt::CTRL | Qt::Key_M)}, m_commands.showMap);
}

void MainWindow::buildHelpMenu()
{
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    // The menu displays the first key of the list, Ctrl+P; F1 works as well but is not shown
    // there.
    addCommand(help, tr("Help"), {QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(Qt::Key_F1)},
               m_commands.openHelp);
    addCommand(help, tr("Developer Website"), {QKeySequence(Qt::CTRL | Qt::Key_D)},
               m_commands.openDeveloperWebsite);
}

// Adds one entry to menu and returns its action, so that callers can disable it or give it a role.
// An empty command leaves the action unconnected, as for the scan entries in the File menu that
// only display a key. The command is captured by value, since the reference may be to a temporary
// that ends with the call.
QAction* MainWindow::addCommand(QMenu* menu, const QString& text, const QList<QKeySequence>& keys,
                                const std::function<void()>& command)
{
    QAction* action = menu->addAction(text);
    action->setShortcuts(keys);
    if (command)
        connect(action, &QAction::triggered, this, [command] { command(); });
    return action;
}
