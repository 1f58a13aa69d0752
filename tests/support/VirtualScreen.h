// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

// A virtual X server (Xvfb) for tests that run real programs and act as a user would:
// the screen's pixels are read from the frame buffer file Xvfb keeps, and the mouse and
// keyboard are driven with xdotool. The server ends with the object. Not thread-safe.
class VirtualScreen
{
public:
    explicit VirtualScreen(QSize size = {1280, 720})
    {
        m_server.setProgram(QStringLiteral("Xvfb"));
        // -displayfd: the server picks a free display and writes its number when ready.
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                               QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                               QStringLiteral("-fbdir"), m_folder.path(),
                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        m_server.start();
        if (!m_server.waitForStarted(10000))
            return;
        QByteArray number;
        while (!number.endsWith('\n') && m_server.waitForReadyRead(20000))
            number += m_server.readAllStandardOutput();
        if (!number.trimmed().isEmpty())
            m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }
    ~VirtualScreen()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    // Empty when Xvfb or xdotool is missing; a test skips then.
    [[nodiscard]] static QString missingTool()
    {
        for (const char* tool : {"Xvfb", "xdotool"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QString::fromLatin1(tool) + QStringLiteral(" is not installed");
        }
        return {};
    }

    [[nodiscard]] bool isRunning() const { return !m_display.isEmpty(); }
    [[nodiscard]] const QString& display() const { return m_display; }

    // env with this display and no other window system, so Qt picks X11.
    [[nodiscard]] QProcessEnvironment environment(QProcessEnvironment env) const
    {
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return env;
    }

    // What the screen shows now (XWD format: a big-endian header, a colour map, then the
    // pixels, 32 bits each at depth 24).
    [[nodiscard]] QImage grab() const
    {
        QFile file(m_folder.filePath(QStringLiteral("Xvfb_screen0")));
        if (!file.open(QIODevice::ReadOnly) || file.size() < 100)
            return {};
        const uchar* bytes = file.map(0, file.size());
        if (!bytes)
            return {};
        const auto field = [&](int index) { return qFromBigEndian<quint32>(bytes + 4 * index); };
        const qint64 start = field(0) + qint64(field(19)) * 12;
        const int width = int(field(4));
        const int height = int(field(5));
        const int stride = int(field(12));
        if (field(11) != 32 || start + qint64(stride) * height > file.size())
            return {};
        return QImage(bytes + start, width, height, stride, QImage::Format_RGB32).copy();
    }

    // Runs xdotool with the arguments; true when it succeeded. Its output, if wanted.
    bool xdotool(const QStringList& arguments, QByteArray* output = nullptr) const
    {
        QProcess tool;
        tool.setProcessEnvironment(environment(QProcessEnvironment::systemEnvironment()));
        tool.start(QStringLiteral("xdotool"), arguments);
        if (!tool.waitForFinished(20000))
            return false;
        if (output)
            *output = tool.readAllStandardOutput();
        return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    }

    // A left-button drag from one screen point to another, in small steps as a hand would.
    bool drag(QPoint from, QPoint to) const
    {
        QStringList steps{QStringLiteral("mousemove"), QString::number(from.x()),
                          QString::number(from.y()), QStringLiteral("mousedown"),
                          QStringLiteral("1")};
        for (int i = 1; i <= 8; ++i) {
            const QPoint at = from + (to - from) * i / 8;
            steps << QStringLiteral("sleep") << QStringLiteral("0.05")
                  << QStringLiteral("mousemove") << QString::number(at.x())
                  << QString::number(at.y());
        }
        steps << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("mouseup")
              << QStringLiteral("1");
        return xdotool(steps);
    }

    bool click(QPoint at, int button = 1) const
    {
        return xdotool({QStringLiteral("mousemove"), QString::number(at.x()),
                        QString::number(at.y()), QStringLiteral("click"), QString::number(button)});
    }

private:
    QTemporaryDir m_folder;
    QProcess m_server;
    QString m_display;
};
