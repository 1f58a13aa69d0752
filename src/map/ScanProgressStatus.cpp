// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanProgressStatus.h"

#include "FormatBytes.h"
#include "ScanController.h"

#include <QFile>
#include <QLocale>
#include <QTimer>
#include <algorithm>
#include <cstdint>

// Keeps a line of text about the running scan up to date. The scan's start, or construction during
// one, starts the timer and takes a first sample at once; later ticks take further samples through
// scanProgressText(). Completion stops the timer and clears the text. Listeners hear of a new or
// cleared text through changed().
QString scanProgressText(const ScanProgress::Sample& sample)
{
    // Clamped before the cast: a count above INT64_MAX would otherwise turn negative.
    const auto bytes = std::int64_t(std::min<quint64>(sample.bytes, quint64(INT64_MAX)));
    const QString counters =
        ScanProgressStatus::tr("Scanning: %1 entries, %2")
            .arg(QLocale().toString(sample.entries), QString::fromStdString(formatBytes(bytes)));
    if (sample.folder.empty())
        return counters;
    return counters + QStringLiteral(" \u2014 ") +
           QFile::decodeName(QByteArray::fromStdString(sample.folder));
}

ScanProgressStatus::ScanProgressStatus(ScanController& scans, QObject* parent)
    : QObject(parent), m_scans(scans), m_timer(new QTimer(this))
{
    m_timer->setInterval(kInterval);
    connect(m_timer, &QTimer::timeout, this, &ScanProgressStatus::sample);
    connect(&scans, &ScanController::scanStarted, this, [this] {
        m_timer->start();
        sample();
    });
    connect(&scans, &ScanController::scanCompleted, this, &ScanProgressStatus::stop);
    // Made while a scan runs (the Map opened during it): follow that one too.
    if (scans.scanning()) {
        m_timer->start();
        sample();
    }
}

bool ScanProgressStatus::running() const
{
    return m_timer->isActive();
}

void ScanProgressStatus::sample()
{
    const std::shared_ptr<const ScanProgress> progress = m_scans.progress();
    // Without a progress object the last text stays and changed() is not emitted.
    if (!progress)
        return;
    m_text = scanProgressText(progress->sample());
    emit changed();
}

void ScanProgressStatus::stop()
{
    // Both are reset before the signal, so a slot already sees running() false and an empty text.
    m_timer->stop();
    m_text.clear();
    emit changed();
}
