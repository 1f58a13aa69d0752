// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "AppData.h"
#include "FileUrl.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

std::optional<QUrl> existingFolderUrl(const QString& argument)
{
    return existingFolderUrl(QFile::encodeName(argument));
}

// Works on the bytes throughout (a QString would replace those that are not UTF-8).
std::optional<QUrl> existingFolderUrl(const QByteArray& argument)
{
    // Without this check an empty argument would turn into the working folder plus a slash and be
    // accepted as a folder.
    if (argument.isEmpty())
        return std::nullopt;
    // A relative argument is joined to the working folder before cleaning: in /work,
    // "docs/../src/" becomes "/work/src".
    QByteArray path = argument;
    if (!path.startsWith('/'))
        path = QFile::encodeName(QDir::currentPath()) + '/' + path;
    // Latin-1 maps bytes to characters one to one, so cleaning leaves other bytes alone.
    path = QDir::cleanPath(QString::fromLatin1(path)).toLatin1();
    struct stat status = {};
    // stat() follows symbolic links, so a link to a folder passes while the URL keeps the link's
    // own path. Any failure, such as a missing entry or a denied parent, gives nullopt as well.
    if (::stat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    return fileUrlFromPath(std::string_view(path.constData(), std::size_t(path.size())));
}

namespace {

// The argv bytes of a positional argument, found by its decoded text.
QByteArray rawArgument(const QString& decoded, const QList<QByteArray>& rawArguments)
{
    // Starts past the program name. A byte that is not valid in the locale's encoding decodes to
    // the same replacement character on both sides, so the texts still match and the original
    // bytes are returned.
    for (qsizetype i = 1; i < rawArguments.size(); ++i) {
        if (QString::fromLocal8Bit(rawArguments[i]) == decoded)
            return rawArguments[i];
    }
    // Reached when no raw arguments were given, as with the default empty list, or none matches;
    // the name is then encoded from its text.
    return QFile::encodeName(decoded);
}

} // namespace

bool asksOnlyForText(const QStringList& arguments)
{
    static const QStringList textOptions{"-h", "--help", "-?", "--help-all", "-v", "--version"};
    for (const QString& argument : arguments.mid(1)) {
        // After "--" everything is positional, so "-- --help" names a folder called "--help" and
        // does not ask for text.
        if (argument == u"--")
            return false;
        if (textOptions.contains(argument))
            return true;
    }
    return false;
}

CommandLineRequest parseCommandLine(const QStringList& arguments,
                                    const QList<QByteArray>& rawArguments)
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
    // Ends the process itself for help, version or a parse error, so the code below sees only
    // arguments that parsed.
    parser.process(arguments);

    CommandLineRequest request;
    // values() holds one entry for each --open, in the order given. Relative names are resolved
    // against the working folder now; whether the files exist is not checked here.
    for (const QString& file : parser.values(open))
        request.scanFiles << QDir::current().absoluteFilePath(file);
    const QStringList folders = parser.positionalArguments();
    // Scan files win over a folder: returning here leaves request.folder unset, and the folder
    // argument is not even checked for existence.
    if (!request.scanFiles.isEmpty() && !folders.isEmpty()) {
        request.problem = QCoreApplication::translate(
            "CommandLine", "dunmarrow: opening the scan files; the folder is not scanned.");
        return request;
    }
    // With several folders none is picked, and missingFolderMessage stays empty, so only the line
    // for standard error reports it.
    if (folders.size() > 1) {
        request.problem = QCoreApplication::translate(
            "CommandLine", "dunmarrow: give at most one folder; starting without one.");
    } else if (folders.size() == 1) {
        // The parser knows only decoded text, so the argument's bytes are looked up again before
        // the folder is tested.
        request.folder = existingFolderUrl(rawArgument(folders.first(), rawArguments));
        if (!request.folder) {
            request.problem = QCoreApplication::translate(
                                  "CommandLine", "dunmarrow: \"%1\" is not an existing folder; "
                                                 "starting without it.")
                                  .arg(folders.first());
            request.missingFolderMessage =
                QCoreApplication::translate("CommandLine",
                                            "\u201c%1\u201d, given on the command line, is not an "
                                            "existing folder. Choose a folder to scan instead.")
                    .arg(folders.first());
        }
    }
    return request;
}
