// SPDX-License-Identifier: GPL-3.0-or-later
#include "ItemActions.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QStandardPaths>
#ifdef DUNMARROW_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#endif

namespace {

// Asks the desktop's file manager to show the item selected in its folder.
bool showItemOverDBus(const QUrl& url)
{
#ifdef DUNMARROW_HAVE_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{url.toString(QUrl::FullyEncoded)} << QString();
    // A short wait: a desktop without such a service answers at once with an error.
    return bus.call(call, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
#else
    Q_UNUSED(url);
    return false;
#endif
}

bool showInFileManager(const QUrl& url)
{
    if (showItemOverDBus(url))
        return true;
    return QDesktopServices::openUrl(url.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash));
}

// Qt 6.4 moves the file to "./files" below the working folder when it cannot set up the
// home trash (say, XDG_DATA_HOME does not exist yet), so the home trash is made first, as
// the freedesktop trash layout has it, and an answer that is not an absolute
// path in a trash is undone.
bool ensureHomeTrash(QString* why)
{
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                          QStringLiteral("/Trash");
    for (const char* sub : {"/files", "/info"}) {
        const QString folder = trash + QLatin1String(sub);
        if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
            *why = QCoreApplication::translate("ItemActions", "The trash folder %1 cannot be made.")
                       .arg(trash);
            return false;
        }
    }
    QFile::setPermissions(trash, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

bool trash(const QByteArray& path, QString* why)
{
    if (!ensureHomeTrash(why))
        return false;
    QFile file(QFile::decodeName(path));
    if (!file.moveToTrash()) {
        *why = file.errorString();
        return false;
    }
    const QString moved = file.fileName();
    if (!QDir::isAbsolutePath(moved) || !moved.contains(u"/files/")) {
        QFile::rename(moved, QFile::decodeName(path));
        *why = QCoreApplication::translate("ItemActions", "No usable trash was found for it.");
        return false;
    }
    return true;
}

} // namespace

ItemActionServices desktopServices()
{
    ItemActionServices services;
    services.openUrl = &QDesktopServices::openUrl;
    services.showInFileManager = &showInFileManager;
    services.setClipboard = [](QMimeData* data) {
        QGuiApplication::clipboard()->setMimeData(data);
    };
    services.moveToTrash = &trash;
    return services;
}
