// SPDX-License-Identifier: GPL-3.0-or-later
#include "ItemActions.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeData>
#include <utility>
#ifdef DUNMARROW_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#endif

namespace {

using Done = std::function<void(bool shown)>;

void openContainingFolder(const QUrl& url, const Done& done)
{
    done(QDesktopServices::openUrl(url.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash)));
}

#ifdef DUNMARROW_HAVE_DBUS
// The bus's default: a file manager the bus starts on demand may take its time to answer.
constexpr int kAnswerTimeoutMs = 25'000;

// Whether nobody answered at all (the call timed out, or the file manager left the bus
// without answering), rather than there being no file manager to ask.
bool isUnanswered(const QDBusError& error)
{
    return error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout;
}

// Asks the desktop's file manager to show the item selected in its folder. The bus
// connection's own thread waits for the answer; `done` runs from the GUI thread's event
// loop once it has come, or the call has failed or timed out.
void askFileManager(QDBusConnection& bus, const QUrl& url, const QString& token, Done done)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{url.toString(QUrl::FullyEncoded)} << token;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kAnswerTimeoutMs), qApp);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [url, done = std::move(done)](QDBusPendingCallWatcher* answered) {
                         answered->deleteLater();
                         if (!answered->isError())
                             done(true);
                         else if (isUnanswered(answered->error()))
                             done(false);
                         else // no such service, or it refused: the folder at least
                             openContainingFolder(url, done);
                     });
}
#endif

// The GUI thread; `done` may run before this returns when there is no bus to ask.
void showInFileManager(const QUrl& url, const QString& token, Done done)
{
#ifdef DUNMARROW_HAVE_DBUS
    if (QDBusConnection bus = QDBusConnection::sessionBus(); bus.isConnected())
        return askFileManager(bus, url, token, std::move(done));
#else
    Q_UNUSED(token);
#endif
    openContainingFolder(url, done);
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
