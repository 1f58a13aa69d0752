// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

class QTimer;
class QWidget;
class ScanController;

// "Dunmarrow — 123,456 items, 1.23 GB": a window's title while its scan runs.
[[nodiscard]] QString scanProgressTitle(quint64 entries, quint64 bytes);

// Shows a scan's progress in the title of the window that holds `content`: from the start
// of a request it samples the controller's progress every kInterval, and when the latest
// request completes gives the window back the content's own title (which the content may
// have changed in the meantime). Owned by `content`; GUI thread only.
class ScanTitle : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScanTitle)

public:
    ScanTitle(ScanController& scans, QWidget* content);

    static constexpr int kInterval = 100; // milliseconds

private:
    void sample();
    void restore();

    ScanController& m_scans;
    QWidget* m_content;
    QTimer* m_timer; // child
};
