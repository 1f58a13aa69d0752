// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Clock.h"
#include "ConfigurationAppIntent.h"
#include "SimpleEntry.h"
#include "Timeline.h"
#include "TimelineContext.h"

#include <functional>
#include <memory>

namespace dunmarrow {

// Reads the mounted volumes; called once per snapshot or timeline, on the caller's thread.
using VolumeSource = std::function<QList<VolumeInfo>()>;

// Turns a widget configuration into entries. Keeps no state between calls, so snapshot()
// and timeline() may run concurrently on any thread (as long as the volume source and
// clock allow it; the real ones do).
class Provider
{
public:
    Provider(VolumeSource volumes, std::shared_ptr<const Clock> clock);

    // The sample volume, shown at once while real data is not ready.
    [[nodiscard]] SimpleEntry placeholder(const TimelineContext& context) const;
    // The current volumes for previews; always shows percent used.
    [[nodiscard]] SimpleEntry snapshot(const ConfigurationAppIntent& configuration,
                                       const TimelineContext& context) const;
    // Entries every updateInterval minutes for the coming hour from one volume reading,
    // then a reload after one interval. An interval below one minute gives no entries.
    [[nodiscard]] Timeline<SimpleEntry> timeline(const ConfigurationAppIntent& configuration,
                                                 const TimelineContext& context) const;

    [[nodiscard]] static VolumeInfo sampleVolume();

private:
    VolumeSource m_volumes;
    std::shared_ptr<const Clock> m_clock;
};

} // namespace dunmarrow
