// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

std::optional<QUrl> existingFolderUrl(const QString& argument)
{
    if (argument.isEmpty())
        return std::nullopt;
    const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(argument));
    if (!QFileInfo(path).isDir())
        return std::nullopt;
    return QUrl::fromLocalFile(path);
}

bool asksOnlyForText(const QStringList& arguments)
{
    static const QStringList textOptions{"-h", "--help", "-?", "--help-all", "-v", "--version"};
    for (const QString& argument : arguments.mid(1)) {
        if (argument == u"--")
            return false;
        if (textOptions.contains(argument))
            return true;
    }
    return false;
}

CommandLineRequest parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("CommandLine", "Shows what takes up the space on your disks."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption open(
        QStringLiteral("open"),
        QCoreApplication::translate("CommandLine",
                                    "Open a scan file (ncdu JSON export, also gzip-compressed); "
                                    "give it several times to see several scans together."),
        QStringLiteral("FILE"));
    parser.addOption(open);
    parser.addPositionalArgument(
        QStringLiteral("FOLDER"),
        QCoreApplication::translate("CommandLine", "The folder to select and scan at once."),
        QStringLiteral("[FOLDER]"));
    parser.process(arguments);

    CommandLineRequest request;
    for (const QString& file : parser.values(open))
        request.scanFiles << QDir::current().absoluteFilePath(file);
    const QStringList folders = parser.positionalArguments();
    if (!request.scanFiles.isEmpty() && !folders.isEmpty()) {
        request.problem = QCoreApplication::translate(
            "CommandLine", "dunmarrow: opening the scan files; the folder is not scanned.");
        return request;
    }
    if (folders.size() > 1) {
        request.problem = QCoreApplication::translate(
            "CommandLine", "dunmarrow: give at most one folder; starting without one.");
    } else if (folders.size() == 1) {
        request.folder = existingFolderUrl(folders.first());
        if (!request.folder) {
            request.problem = QCoreApplication::translate(
                                  "CommandLine", "dunmarrow: \"%1\" is not an existing folder; "
                                                 "starting without it.")
                                  .arg(folders.first());
        }
    }
    return request;
}
