// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <mutex>

class AppData;
class ThreadCourier;

// What the scan jobs of one ScanController share with it. Jobs hold it by shared pointer,
// so it outlives a controller that is destroyed while they still run; the controller then
// clears both pointers and the jobs go on without touching the state or delivering.
// `courier` carries completions to the controller's thread and dies with the controller.
//
// Every field is guarded by `mutex`. `latest` is only raised, on the GUI thread; a job
// whose generation is no longer `latest` has been superseded and writes nothing into
// AppData. The lock is held across each write, so AppData is never written after the
// controller has let go of it.
class ScanJobLink
{
public:
    ScanJobLink(AppData* appData, ThreadCourier* courier) : appData(appData), courier(courier) {}

    // Runs `write(AppData&)` only while the job of `generation` is the latest request of a
    // live controller. Returns whether it ran.
    template <typename Write> bool writeIfLatest(quint64 generation, Write&& write)
    {
        std::lock_guard lock(mutex);
        if (appData == nullptr || generation != latest)
            return false;
        write(*appData);
        return true;
    }

    std::mutex mutex;
    AppData* appData;
    ThreadCourier* courier;
    quint64 latest = 0;
    // The latest request's job has raised scanInProgress and no completion has lowered it.
    bool flagRaised = false;
};
