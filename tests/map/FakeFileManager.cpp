// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the desktop's file manager on a test's private session bus: it owns
// org.freedesktop.FileManager1 and answers ShowItems late, or never.
//
//   fake_filemanager --delay MS   answers each call after MS milliseconds
//   fake_filemanager --leave      leaves the bus without answering the first call
//
// Prints "ready" once it owns the name, then "ShowItems <uri> <startup id>" for each call
// (tab-separated), on standard output.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

class FakeFileManager : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
    Q_DISABLE_COPY_MOVE(FakeFileManager)

public:
    explicit FakeFileManager(int delayMs) : m_delayMs(delayMs) {}

public slots:
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        say("ShowItems\t" + uris.join(u' ').toUtf8() + '\t' + startupId.toUtf8());
        setDelayedReply(true);
        if (m_delayMs < 0)
            std::_Exit(0); // the bus tells the caller that no answer will come
        QTimer::singleShot(m_delayMs, this, [reply = message().createReply()] {
            QDBusConnection::sessionBus().send(reply);
        });
    }

public:
    static void say(const QByteArray& line)
    {
        std::fputs((line + '\n').constData(), stdout);
        std::fflush(stdout);
    }

private:
    int m_delayMs;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int delayMs =
        arguments.value(1) == QLatin1String("--delay") ? arguments.value(2).toInt() : -1;
    FakeFileManager fileManager(delayMs);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.FileManager1"))) {
        FakeFileManager::say("cannot own org.freedesktop.FileManager1: " +
                             bus.lastError().message().toUtf8());
        return 1;
    }
    FakeFileManager::say("ready");
    return QCoreApplication::exec();
}

#include "FakeFileManager.moc"
