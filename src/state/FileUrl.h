// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>
#include <string>
#include <string_view>

// Path bytes <-> file URL, for the few places where the state (URLs) meets the engine and
// the system (raw path bytes).
[[nodiscard]] QUrl fileUrlFromPath(std::string_view path);
[[nodiscard]] std::string pathFromFileUrl(const QUrl& url);
