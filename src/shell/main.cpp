// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppIcon.h"
#include "CommandLine.h"
#include "DescriptorBudget.h"
#include "DunmarrowApp.h"
#include "MainContent.h"
#include "MainWindow.h"
#include "PrintLine.h"
#include "QuitOnSignals.h"
#include "ShellConfig.h"
#include "Translations.h"
#include "WorkerGovernor.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextStream>

namespace {

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Dunmarrow"));
    QCoreApplication::setOrganizationName(QStringLiteral("Dunmarrow"));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(dunmarrowVersion));
}

// --help and --version answer in a terminal without a display, where a window
// application could not even start.
int answerWithText(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    nameApplication();
    (void)parseCommandLine(QCoreApplication::arguments()); // prints and exits
    return 0;
}

// Said in the window too: started from a launcher, nobody reads standard error.
void showMissingFolder(QWidget* window, const QString& message)
{
    auto* box =
        new QMessageBox(QMessageBox::Warning, QApplication::translate("main", "Folder Not Found"),
                        message, QMessageBox::Ok, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace

int main(int argc, char** argv)
{
    limitMallocArenas();  // scans run in this process
    raiseOpenFileLimit(); // and keep folders open as they walk
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (asksOnlyForText(arguments))
        return answerWithText(argc, argv);

    QApplication app(argc, argv);
    nameApplication();
    installTranslations(app);
    QGuiApplication::setDesktopFileName(appIconName);
    QApplication::setWindowIcon(appIcon());

    QList<QByteArray> rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments.append(QByteArray(argv[i]));
    const CommandLineRequest request = parseCommandLine(QApplication::arguments(), rawArguments);
    if (!request.problem.isEmpty())
        QTextStream(stderr) << request.problem << '\n';

    const QuitOnSignals quitOnSignals;
    DunmarrowApp shell(installedEnvironment());
    MainWindow* window = shell.openMainWindow(request.folder, request.scanFiles);
    if (!request.missingFolderMessage.isEmpty())
        showMissingFolder(window, request.missingFolderMessage);
    const int status = QApplication::exec();
    flushPrintedLines();
    return status;
}
