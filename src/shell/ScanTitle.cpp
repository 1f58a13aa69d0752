// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanTitle.h"

#include "FormatBytes.h"
#include "ScanController.h"

#include <QLocale>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdint>

// Puts a running scan's counts into the window title: scanStarted starts a timer whose ticks call
// sample, and scanCompleted leads to restore, which stops it.
QString scanProgressTitle(quint64 entries, quint64 bytes)
{
    // The formatter gets a signed number, so a count above INT64_MAX is capped there instead of
    // turning negative.
    const auto shown = std::int64_t(std::min<quint64>(bytes, quint64(INT64_MAX)));
    return ScanTitle::tr("Dunmarrow \u2014 %1 items, %2")
        .arg(QLocale().toString(entries), QString::fromStdString(formatBytes(shown)));
}

ScanTitle::ScanTitle(ScanController& scans, QWidget* content)
    : QObject(content), m_scans(scans), m_content(content), m_timer(new QTimer(this))
{
    m_timer->setInterval(kInterval);
    connect(m_timer, &QTimer::timeout, this, &ScanTitle::sample);
    connect(&scans, &ScanController::scanStarted, this, [this] {
        m_timer->start();
        // Sampled at once, so the title does not wait for the first tick.
        sample();
    });
    connect(&scans, &ScanController::scanCompleted, this, &ScanTitle::restore);
}

void ScanTitle::sample()
{
    const std::shared_ptr<const ScanProgress> progress = m_scans.progress();
    // Without progress the title stays as it is.
    if (progress)
        m_content->window()->setWindowTitle(
            scanProgressTitle(progress->entries(), progress->bytes()));
}

void ScanTitle::restore()
{
    m_timer->stop();
    if (m_content->window() != m_content)
        m_content->window()->setWindowTitle(m_content->windowTitle());
}
