// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScanProgress.h"

#include <QObject>
#include <QString>

class QTimer;
class ScanController;

// "Scanning: 85,944 entries, 1.56 GB — /usr/share/doc": the running counters of a scan and
// the folder it is in (left out while there is none yet).
[[nodiscard]] QString scanProgressText(const ScanProgress::Sample& sample);

// The counters of one main window's scans, for the Map's status line: from the start of
// each request until it completes, samples the controller's progress every kInterval and
// emits changed(); once more when it completes, then running() is false. GUI thread only;
// the controller outlives it.
class ScanProgressStatus : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScanProgressStatus)

public:
    ScanProgressStatus(ScanController& scans, QObject* parent);

    static constexpr int kInterval = 100; // milliseconds

    [[nodiscard]] bool running() const;
    // The latest sample's text; empty while no scan runs.
    [[nodiscard]] const QString& text() const { return m_text; }

signals:
    void changed();

private:
    void sample();
    void stop();

    ScanController& m_scans;
    QTimer* m_timer; // child
    QString m_text;
};
