// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Timeline.h"

#include <QDateTime>
#include <memory>

namespace dunmarrow {

// An immutable timeline entry of any extension's own type, shared by reference so the host
// can hold, compare and hand it back without knowing the type. Only the extension that made
// it reads its value (get<Entry>()); the host reads only date().
class AnyEntry
{
public:
    AnyEntry() = default;

    template <class Entry> [[nodiscard]] static AnyEntry make(Entry entry)
    {
        const QDateTime date = entry.date;
        return AnyEntry(std::make_shared<Holder<Entry>>(std::move(entry)), date);
    }

    [[nodiscard]] bool isNull() const { return !m_holder; }
    [[nodiscard]] const QDateTime& date() const { return m_date; }

    // The entry's value, or nullptr when it holds another type.
    template <class Entry> [[nodiscard]] const Entry* get() const
    {
        const auto* holder = dynamic_cast<const Holder<Entry>*>(m_holder.get());
        return holder ? &holder->value : nullptr;
    }

    // Same object, not same value: tells the host whether it already shows this entry.
    [[nodiscard]] bool isSameAs(const AnyEntry& other) const { return m_holder == other.m_holder; }

private:
    struct Base
    {
        virtual ~Base() = default;
    };
    template <class Entry> struct Holder final : Base
    {
        explicit Holder(Entry entry) : value(std::move(entry)) {}
        Entry value;
    };

    AnyEntry(std::shared_ptr<const Base> holder, QDateTime date)
        : m_holder(std::move(holder)), m_date(std::move(date))
    {
    }

    std::shared_ptr<const Base> m_holder;
    QDateTime m_date;
};

using AnyTimeline = Timeline<AnyEntry>;

template <class Entry> [[nodiscard]] AnyTimeline eraseTimeline(Timeline<Entry> timeline)
{
    AnyTimeline result;
    result.policy = timeline.policy;
    result.entries.reserve(timeline.entries.size());
    for (Entry& entry : timeline.entries)
        result.entries.append(AnyEntry::make(std::move(entry)));
    return result;
}

} // namespace dunmarrow
