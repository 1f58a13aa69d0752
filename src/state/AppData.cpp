// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppData.h"

#include "FileUrl.h"
#include "ThreadCourier.h"

#include <QFile>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>

// Turns writes to the application's state into change signals, with a longer path for the three
// values a scan thread may write. A GUI-thread write stores under the mutex and emits at once. A
// write from another thread stores, sets the property's pending flag and posts through the
// courier; the arrival either delivers or waits on that property's hold-back timer. Delivery
// clears the flag and emits, so the flag decides which of arrival, timer and flush sends the
// signal. The remaining properties just store and emit.
AppData::AppData(QObject* parent)
    : QObject(parent), m_courier(new ThreadCourier(this)), m_selectedDirectory(fileUrlFromPath("/"))
{
    for (int which = 0; which < GuardedCount; ++which) {
        m_holdBack[which] = new QTimer(this);
        m_holdBack[which]->setSingleShot(true);
        connect(m_holdBack[which], &QTimer::timeout, this,
                [this, which] { deliverGuarded(Guarded(which)); });
    }
}

QUrl AppData::currentDirectory() const
{
    std::lock_guard lock(m_mutex);
    return fileUrlFromPath(m_currentDirectory);
}

QUrl AppData::currentFile() const
{
    std::lock_guard lock(m_mutex);
    return fileUrlFromPath(m_currentFile);
}

bool AppData::scanInProgress() const
{
    std::lock_guard lock(m_mutex);
    return m_scanInProgress;
}

void AppData::setCurrentDirectory(const QUrl& url)
{
    setCurrentDirectoryPath(pathFromFileUrl(url));
}

void AppData::setCurrentFile(const QUrl& url)
{
    setCurrentFilePath(pathFromFileUrl(url));
}

void AppData::setCurrentDirectoryPath(std::string_view path)
{
    writeGuarded(CurrentDirectory, [&] { m_currentDirectory.assign(path); });
}

void AppData::setCurrentFilePath(std::string_view path)
{
    writeGuarded(CurrentFile, [&] { m_currentFile.assign(path); });
}

void AppData::setScanInProgress(bool value)
{
    writeGuarded(ScanInProgress, [&] { m_scanInProgress = value; });
}

// Stores under the lock and, off the GUI thread, claims the one pending notification in
// the same critical section: a scan calls this for every entry.
void AppData::writeGuarded(Guarded which, const std::function<void()>& store)
{
    // Compares with the thread this object belongs to, which decides between emitting directly and
    // posting.
    const bool onGuiThread = QThread::currentThread() == thread();
    bool post = false;
    {
        std::lock_guard lock(m_mutex);
        // Runs with m_mutex held, so a store callback must not call a getter that locks it again:
        // std::mutex is not recursive.
        store();
        // With the flag already set, a notification is on its way and its readers will see the
        // value just stored. Three writes before one delivery therefore cost one post.
        if (!onGuiThread && !m_pending[which])
            post = m_pending[which] = true;
    }
    // Emitted after the lock is released, because slots usually read the property back and the
    // getter takes the same mutex.
    if (onGuiThread)
        emitGuarded(which);
    else if (post)
        m_courier->post([this, which] { arriveGuarded(which); });
}

// GUI thread: a posted notification arrives; it is held back when the last one of the same
// property went out less than the interval ago.
void AppData::arriveGuarded(Guarded which)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_pending[which])
            return; // already delivered by a flush
    }
    const QElapsedTimer& last = m_lastDelivery[which];
    const auto interval = std::chrono::milliseconds(kBackgroundInterval).count();
    // If the last delivery was 10 ms ago, the timer runs for the remaining 15 of 25 ms. The
    // pending flag stays set meanwhile, so further background writes only store. Before the first
    // delivery the clock is invalid and nothing is held back.
    if (last.isValid() && last.elapsed() < interval) {
        m_holdBack[which]->start(int(interval - last.elapsed()));
        return;
    }
    deliverGuarded(which);
}

void AppData::deliverGuarded(Guarded which)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_pending[which])
            return;
        // Cleared before emitting, so a background write that lands while slots run posts a new
        // notification instead of being lost.
        m_pending[which] = false;
    }
    // After a flush the timer may still be running; left alone, it could deliver a newer write
    // before its interval is over.
    m_holdBack[which]->stop();
    m_lastDelivery[which].start();
    emitGuarded(which);
}

void AppData::flushBackgroundNotifications()
{
    for (int which = 0; which < GuardedCount; ++which)
        deliverGuarded(Guarded(which));
}

void AppData::emitGuarded(Guarded which)
{
    switch (which) {
    case CurrentDirectory:
        emit currentDirectoryChanged();
        break;
    case CurrentFile:
        emit currentFileChanged();
        break;
    case ScanInProgress:
        emit scanInProgressChanged();
        break;
    case GuardedCount:
        break;
    }
}

void AppData::setSortOrder(SortOrder order)
{
    m_sortOrder = order;
    emit sortOrderChanged();
}

void AppData::setSelectedDirectory(const QUrl& url)
{
    m_selectedDirectory = url;
    emit selectedDirectoryChanged();
}

void AppData::setSelectedDirectorySize(qint64 bytes)
{
    m_selectedDirectorySize = bytes;
    emit selectedDirectorySizeChanged();
}

void AppData::setShowPercentFull(bool value)
{
    m_showPercentFull = value;
    emit showPercentFullChanged();
}

void AppData::setShowVolumesPanel(bool value)
{
    m_showVolumesPanel = value;
    emit showVolumesPanelChanged();
}
