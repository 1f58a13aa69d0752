// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Clock.h"

#include <QMutex>

namespace dunmarrow {

// A clock that only moves when told to. Thread-safe.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(QDateTime start) : m_now(std::move(start)) {}

    [[nodiscard]] QDateTime now() const override
    {
        QMutexLocker lock(&m_mutex);
        return m_now;
    }
    void set(QDateTime time)
    {
        QMutexLocker lock(&m_mutex);
        m_now = std::move(time);
    }

private:
    mutable QMutex m_mutex;
    QDateTime m_now;
};

} // namespace dunmarrow
