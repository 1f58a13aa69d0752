// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>

namespace dunmarrow {

// When the host should ask for the next timeline: after a date, or not on its own.
struct TimelineReloadPolicy
{
    enum class Kind
    {
        after,
        never
    };

    Kind kind = Kind::never;
    QDateTime date; // valid for Kind::after

    [[nodiscard]] static TimelineReloadPolicy after(QDateTime date)
    {
        return {Kind::after, std::move(date)};
    }
    [[nodiscard]] static TimelineReloadPolicy never() { return {}; }
};

// Entries in ascending date order; the host shows each from its date on.
template <class Entry> struct Timeline
{
    QList<Entry> entries;
    TimelineReloadPolicy policy;
};

} // namespace dunmarrow
