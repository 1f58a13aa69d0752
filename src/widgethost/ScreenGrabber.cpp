// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenGrabber.h"

#include "PrintLine.h"
#include "WidgetController.h"
#include "WidgetHost.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace dunmarrow {

namespace {
// Polls the host until its widgets have their timelines, then takes one picture and ends the
// application with an exit code that tells whether the file was written. The limit is 150 polls of
// 100 ms, about 15 seconds.
constexpr int kPollMs = 100;
constexpr int kMaxPolls = 150;
} // namespace

ScreenGrabber::ScreenGrabber(const WidgetHost& host, QString file, QObject* parent)
    : QObject(parent), m_host(host), m_file(std::move(file))
{
    connect(&m_timer, &QTimer::timeout, this, &ScreenGrabber::poll);
    m_timer.start(kPollMs);
}

void ScreenGrabber::poll()
{
    bool ready = m_host.hasStarted();
    for (const PlacedWidget& widget : m_host.placedWidgets()) {
        const WidgetController* controller = m_host.controller(widget.id);
        // A widget without a controller is not on screen and must not hold up the picture.
        if (controller && controller->schedule().isRequestPending())
            ready = false;
    }
    // The count rises only on polls that are not ready; the 150th such poll goes on regardless.
    if (!ready && ++m_polls < kMaxPolls)
        return;
    m_timer.stop();
    // Leave the window system a moment to map and paint the windows.
    QTimer::singleShot(500, this, &ScreenGrabber::grab);
}

void ScreenGrabber::grab()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen nothing is grabbed, and the exit code is 1.
    const bool saved = screen && screen->grabWindow(0).save(m_file, "PNG");
    if (!saved)
        printLine({"Could not save the screen to ", m_file.toStdString()});
    QCoreApplication::exit(saved ? 0 : 1);
}

} // namespace dunmarrow
