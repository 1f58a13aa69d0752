// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppIcon.h"
#include "CommandLine.h"
#include "DunmarrowApp.h"
#include "MainContent.h"
#include "ShellConfig.h"

#include <QApplication>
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

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (asksOnlyForText(arguments))
        return answerWithText(argc, argv);

    QApplication app(argc, argv);
    nameApplication();
    QGuiApplication::setDesktopFileName(appIconName);
    QApplication::setWindowIcon(appIcon());

    const CommandLineRequest request = parseCommandLine(QApplication::arguments());
    if (!request.problem.isEmpty())
        QTextStream(stderr) << request.problem << '\n';

    DunmarrowApp shell(installedEnvironment());
    shell.openMainWindow(request.folder, request.scanFiles);
    return QApplication::exec();
}
