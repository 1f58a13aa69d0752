// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScanObserver.h"
#include "ScanProgress.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

// "12345 entries, 1.2 GB  /usr/share/doc", cut to fit `columns` character cells (0: no
// limit) by shortening the folder from its start ("…hare/doc"); control bytes in the folder
// are escaped. Cells are counted as one per character.
[[nodiscard]] std::string progressLineText(const ScanProgress::Sample& sample, std::size_t columns);

// dunmarrow-scan's progress while it walks: when `fd` is a terminal, one line on it, drawn
// anew in place (carriage return, erase to the end) at most every kInterval from a thread of
// its own and erased by finish(); nothing at all otherwise. Passes every report on to
// `inner`, and a failure with the line erased first, so the failure line stands on its own
// and the progress line is drawn again below it. Reports come from the scanning thread.
class ProgressLine final : public ScanObserver
{
public:
    static constexpr auto kInterval = std::chrono::milliseconds(100);

    ProgressLine(ScanObserver& inner, int fd);
    ~ProgressLine() override; // finish()
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void enteringDirectory(std::string_view path, std::string_view name) override;
    void measuringFile(std::string_view path, std::string_view name) override;
    void counted(std::int64_t bytes) override;
    void failed(std::string_view line) override;

    // Stops drawing and erases the line; the terminal is as it was before the scan.
    void finish();

private:
    void drawEvery();
    void draw();  // under m_mutex
    void erase(); // under m_mutex

    ScanObserver& m_inner;
    int m_fd;
    bool m_terminal;
    ScanProgress m_progress;
    std::mutex m_mutex; // guards the terminal line and m_stopping
    std::condition_variable m_wake;
    bool m_stopping = false;
    bool m_drawn = false;             // a line stands on the terminal
    std::uint64_t m_drawnEntries = 0; // the count the drawn line shows
    std::thread m_drawer;
};
