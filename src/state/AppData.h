// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SortOrder.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QUrl>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

class QTimer;
class ThreadCourier;

// The application's one shared, observable state. One change signal per property; every
// write notifies, an equal value included.
//
// Threading: the object lives on the GUI thread. scanInProgress, currentDirectory and
// currentFile may also be written from a scan thread: those values are guarded by a mutex
// (a reader always sees a whole value) and their signals are delivered on the GUI thread
// by queued calls. Background writes are coalesced: at most one notification per property
// is pending, it reports the latest value, and a property is notified at most once per
// kBackgroundInterval, so a scan of a million entries wakes the GUI thread only a few dozen
// times a second. flushBackgroundNotifications() delivers whatever is still pending; a
// scan's completion calls it first, so those notifications always come before it.
// Every other property is GUI-only.
class AppData : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppData)
    Q_PROPERTY(QUrl currentDirectory READ currentDirectory WRITE setCurrentDirectory NOTIFY
                   currentDirectoryChanged)
    Q_PROPERTY(QUrl currentFile READ currentFile WRITE setCurrentFile NOTIFY currentFileChanged)
    Q_PROPERTY(SortOrder sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortOrderChanged)
    Q_PROPERTY(QUrl selectedDirectory READ selectedDirectory WRITE setSelectedDirectory NOTIFY
                   selectedDirectoryChanged)
    Q_PROPERTY(qint64 selectedDirectorySize READ selectedDirectorySize WRITE
                   setSelectedDirectorySize NOTIFY selectedDirectorySizeChanged)
    Q_PROPERTY(bool scanInProgress READ scanInProgress WRITE setScanInProgress NOTIFY
                   scanInProgressChanged)
    Q_PROPERTY(bool showPercentFull READ showPercentFull WRITE setShowPercentFull NOTIFY
                   showPercentFullChanged)
    Q_PROPERTY(bool showVolumesPanel READ showVolumesPanel WRITE setShowVolumesPanel NOTIFY
                   showVolumesPanelChanged)

public:
    explicit AppData(QObject* parent = nullptr);

    [[nodiscard]] QUrl currentDirectory() const;
    [[nodiscard]] QUrl currentFile() const;
    [[nodiscard]] SortOrder sortOrder() const { return m_sortOrder; }
    [[nodiscard]] QUrl selectedDirectory() const { return m_selectedDirectory; }
    [[nodiscard]] qint64 selectedDirectorySize() const { return m_selectedDirectorySize; }
    [[nodiscard]] bool scanInProgress() const;
    [[nodiscard]] bool showPercentFull() const { return m_showPercentFull; }
    [[nodiscard]] bool showVolumesPanel() const { return m_showVolumesPanel; }

    // Any thread.
    void setCurrentDirectory(const QUrl& url);
    void setCurrentFile(const QUrl& url);
    void setScanInProgress(bool value);
    // Any thread: the same writes from raw path bytes, cheap enough for every entry of a
    // scan (the URL is made only when the value is read).
    void setCurrentDirectoryPath(std::string_view path);
    void setCurrentFilePath(std::string_view path);

    // GUI thread only.
    void setSortOrder(SortOrder order);
    void setSelectedDirectory(const QUrl& url);
    void setSelectedDirectorySize(qint64 bytes);
    void setShowPercentFull(bool value);
    void setShowVolumesPanel(bool value);

signals:
    void currentDirectoryChanged();
    void currentFileChanged();
    void sortOrderChanged();
    void selectedDirectoryChanged();
    void selectedDirectorySizeChanged();
    void scanInProgressChanged();
    void showPercentFullChanged();
    void showVolumesPanelChanged();

public:
    static constexpr std::chrono::milliseconds kBackgroundInterval{25};

    // GUI thread: emits every background notification still pending, now.
    void flushBackgroundNotifications();

private:
    enum Guarded
    {
        CurrentDirectory,
        CurrentFile,
        ScanInProgress,
        GuardedCount
    };
    void writeGuarded(Guarded which, const std::function<void()>& store);
    void arriveGuarded(Guarded which);
    void deliverGuarded(Guarded which);
    void emitGuarded(Guarded which);

    ThreadCourier* m_courier;   // child; carries background notifications to the GUI thread
    mutable std::mutex m_mutex; // guards the three values below and m_pending
    std::string m_currentDirectory{"/"};
    std::string m_currentFile{"/"};
    bool m_scanInProgress = false;
    bool m_pending[GuardedCount] = {};
    // GUI thread only: when each property was last notified from a background write, and
    // the timer that holds back a notification arriving sooner than the interval allows.
    QElapsedTimer m_lastDelivery[GuardedCount];
    QTimer* m_holdBack[GuardedCount] = {};

    SortOrder m_sortOrder = SortOrder::nameAsc;
    QUrl m_selectedDirectory;
    qint64 m_selectedDirectorySize = 0;
    bool m_showPercentFull = true;
    bool m_showVolumesPanel = true;
};
