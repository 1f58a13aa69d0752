// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// Figures of the volume that holds `path`, read afresh at every call. A failure prints its
// line on standard output and yields nullopt.
[[nodiscard]] std::optional<QString> volumeLabel(const QString& path);
[[nodiscard]] std::optional<std::int64_t> availableBytes(const QString& path);
[[nodiscard]] std::optional<std::int64_t> totalBytes(const QString& path);
