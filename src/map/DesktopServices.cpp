// SPDX-License-Identifier: GPL-3.0-or-later
#include "ItemActions.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeData>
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

} // namespace

ItemActionServices desktopServices()
{
    ItemActionServices services;
    services.openUrl = &QDesktopServices::openUrl;
    services.showInFileManager = &showInFileManager;
    services.setClipboard = [](QMimeData* data) {
        QGuiApplication::clipboard()->setMimeData(data);
    };
    services.moveToTrash = [](const QByteArray& path) { return moveToTrash(path); };
    return services;
}
