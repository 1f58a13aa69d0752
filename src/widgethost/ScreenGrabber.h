// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

namespace dunmarrow {

class WidgetHost;

// Test aid: once every shown widget has its first timeline (or after a time limit), saves
// the primary screen to a PNG file and quits the application.
class ScreenGrabber : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenGrabber)

public:
    ScreenGrabber(const WidgetHost& host, QString file, QObject* parent = nullptr);

private:
    void poll();
    void grab();

    const WidgetHost& m_host;
    QString m_file;
    QTimer m_timer;
    int m_polls = 0;
};

} // namespace dunmarrow
