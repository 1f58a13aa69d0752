// SPDX-License-Identifier: GPL-3.0-or-later
#include "Provider.h"

#include "VolumesForFamily.h"

#include <limits>
#include <optional>

namespace dunmarrow {

namespace {

// now + minutes, or nullopt when no date that far away can be represented.
std::optional<QDateTime> addMinutes(const QDateTime& now, qint64 minutes)
{
    // The largest minute count whose milliseconds still fit in a qint64. The test comes before the
    // multiplication below, which could otherwise overflow.
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / (60 * 1000);
    if (minutes > limit || minutes < -limit)
        return std::nullopt;
    QDateTime date = now.addSecs(minutes * 60);
    // The number can fit while the date lies outside QDateTime's range; the result is then
    // invalid.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

Provider::Provider(VolumeSource volumes, std::shared_ptr<const Clock> clock)
    : m_volumes(std::move(volumes)), m_clock(std::move(clock))
{
}

VolumeInfo Provider::sampleVolume()
{
    return {QStringLiteral("example"), QStringLiteral("Macintosh HD"),   500'000'000'000,
            250'000'000'000,           QUrl(QStringLiteral("file:///")), QStringLiteral("apfs")};
}

SimpleEntry Provider::placeholder(const TimelineContext&) const
{
    // Leaves m_volumes alone, since reading real volumes may block and the placeholder has to be
    // ready at once.
    return {m_clock->now(), {sampleVolume()}, true};
}

SimpleEntry Provider::snapshot(const ConfigurationAppIntent&, const TimelineContext& context) const
{
    const QList<VolumeInfo> volumes = m_volumes();
    return {m_clock->now(), volumesForFamily(volumes, context.family), true};
}

Timeline<SimpleEntry> Provider::timeline(const ConfigurationAppIntent& configuration,
                                         const TimelineContext& context) const
{
    // One time and one volume reading serve the whole timeline, so its entries differ only in
    // their date.
    const QDateTime now = m_clock->now();
    const QList<VolumeInfo> volumes = m_volumes();
    const qint64 interval = configuration.updateInterval;

    const QList<VolumeInfo> shown = volumesForFamily(volumes, context.family);

    Timeline<SimpleEntry> timeline;
    // An interval of 5 gives 12 entries, at offsets 0 to 55; an interval of 90 gives just the one
    // at 0. Testing the interval first matters, because a step of 0 would never end the loop.
    for (qint64 offset = 0; interval >= 1 && offset < 60; offset += interval)
        timeline.entries.append({*addMinutes(now, offset), shown, configuration.showPercentFull});
    // An interval too large for any date leaves the reload to the user's next edit.
    const std::optional<QDateTime> reload = addMinutes(now, interval);
    // With an interval of 5 the reload falls at now + 5, well before the last entry at now + 55.
    timeline.policy = reload ? TimelineReloadPolicy::after(*reload) : TimelineReloadPolicy::never();
    return timeline;
}

} // namespace dunmarrow
