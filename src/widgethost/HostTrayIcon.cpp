// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostTrayIcon.h"

#include "WidgetHost.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

namespace dunmarrow {

namespace {

// A small ring gauge, three quarters full.
QIcon trayIcon()
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 9 wide pen reaches 4.5 beyond the 8 to 56 box, so the ring covers 3.5 to 60.5 and is not
    // cut by the 64 pixel edge.
    const QRectF ring(8, 8, 48, 48);
    painter.setPen(QPen(QColor(128, 128, 128, 110), 9));
    painter.drawEllipse(ring);
    painter.setPen(QPen(QColor(0x34, 0xC7, 0x59), 9, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: the arc starts
    // at twelve and runs 270 degrees clockwise to nine.
    painter.drawArc(ring, 90 * 16, -270 * 16);
    return QIcon(pixmap);
}

} // namespace

HostTrayIcon::HostTrayIcon(WidgetHost& host, QObject* parent) : QObject(parent)
{
    // m_menu stays null here, which is what isShown reports and what the destructor may delete
    // without a check.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_menu = new QMenu;
    connect(m_menu->addAction(tr("Edit Widgets...")), &QAction::triggered, &host,
            &WidgetHost::showGallery);
    connect(m_menu->addAction(tr("Quit")), &QAction::triggered, qApp, &QCoreApplication::quit);
    auto* tray = new QSystemTrayIcon(trayIcon(), this);
    tray->setToolTip(tr("Dunmarrow widgets"));
    tray->setContextMenu(m_menu);
    tray->show();
}

// Deleted here rather than later: this runs after the event loop has ended.
HostTrayIcon::~HostTrayIcon()
{
    delete m_menu;
}

} // namespace dunmarrow
