// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgressLine.h"

#include "FormatBytes.h"
#include "PrintLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <sys/ioctl.h>
#include <system_error>
#include <unistd.h>

namespace {

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx: "…" is three
// bytes but counts as one.
std::size_t characters(std::string_view text)
{
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }));
}

// The last `count` characters of `text`.
std::string_view lastCharacters(std::string_view text, std::size_t count)
{
    std::size_t start = text.size();
    // Walks back byte by byte and counts only at a character's first byte, so the cut never splits
    // one. A text shorter than `count` is returned whole.
    for (std::size_t seen = 0; start > 0 && seen < count;) {
        --start;
        if ((static_cast<unsigned char>(text[start]) & 0xc0) != 0x80)
            ++seen;
    }
    return text.substr(start);
}

std::size_t terminalColumns(int fd)
{
    winsize size{};
    // 0 when the width can't be read, which progressLineText() takes as no limit.
    return ::ioctl(fd, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

void writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return; // the terminal went away: the progress is not worth an error
        text.remove_prefix(std::size_t(written));
    }
}

} // namespace

std::string progressLineText(const ScanProgress::Sample& sample, std::size_t columns)
{
    const auto bytes =
        std::int64_t(std::min<std::uint64_t>(sample.bytes, std::uint64_t(INT64_MAX)));
    std::string text = std::to_string(sample.entries) + " entries, " + formatBytes(bytes);
    const LineSafe folder(sample.folder);
    const std::size_t used = characters(text) + 2; // and the two spaces before the folder
    // With 40 columns and "12345 entries, 1.2 GB" (21 characters), `used` is 23 and `room` is 17:
    // a longer folder becomes "…" and its last 16 characters. Below 2 there is no place for the
    // ellipsis and one character, so the folder is dropped.
    const std::size_t room = columns == 0 ? SIZE_MAX : columns > used ? columns - used : 0;
    if (sample.folder.empty() || room < 2)
        return text;
    if (characters(folder) <= room)
        return text + "  " + std::string(folder.view());
    return text + "  \u2026" + std::string(lastCharacters(folder, room - 1));
}

ProgressLine::ProgressLine(ScanObserver& inner, int fd)
    : m_inner(inner), m_fd(fd), m_terminal(::isatty(fd) == 1)
{
    if (!m_terminal)
        return;
    try {
        m_drawer = std::thread([this] { drawEvery(); });
    } catch (const std::system_error&) {
        // Also stops the report methods from counting progress that no thread would draw.
        m_terminal = false; // the scan goes on without a progress line
    }
}

ProgressLine::~ProgressLine()
{
    finish();
}

void ProgressLine::enteringDirectory(std::string_view path, std::string_view name)
{
    if (m_terminal)
        m_progress.enterFolder(path);
    m_inner.enteringDirectory(path, name);
}

void ProgressLine::measuringFile(std::string_view path, std::string_view name)
{
    if (m_terminal)
        m_progress.measureFile(path);
    m_inner.measuringFile(path, name);
}

void ProgressLine::counted(std::int64_t bytes)
{
    if (m_terminal)
        m_progress.addBytes(bytes);
    m_inner.counted(bytes);
}

void ProgressLine::failed(std::string_view line)
{
    // Held until `inner` has printed, so the drawing thread can't put the line back in between. As
    // erase() clears m_drawn, the next draw() draws even if the count hasn't changed.
    std::lock_guard lock(m_mutex);
    erase();
    m_inner.failed(line);
}

void ProgressLine::finish()
{
    // True without a drawing thread and on a second call, so the destructor may follow an explicit
    // finish().
    if (!m_drawer.joinable())
        return;
    {
        // Set under the mutex so the drawing thread can't miss the wake-up between its check and
        // its wait. The lock must be released before join(), because that thread needs it to
        // return from its wait.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_drawer.join();
    std::lock_guard lock(m_mutex);
    erase();
}

void ProgressLine::drawEvery()
{
    std::unique_lock lock(m_mutex);
    // The wait releases the mutex and takes it again before draw(). The first line comes after one
    // full interval, so a shorter scan draws nothing.
    while (!m_wake.wait_for(lock, kInterval, [this] { return m_stopping; }))
        draw();
}

void ProgressLine::draw()
{
    const ScanProgress::Sample sample = m_progress.sample();
    if (m_drawn && sample.entries == m_drawnEntries)
        return;
    // One cell short of the width: a line that fills it would wrap on some terminals.
    const std::size_t columns = terminalColumns(m_fd);
    const std::string text = progressLineText(sample, columns > 1 ? columns - 1 : 0);
    // Erasing to the end of the line after the text removes what a longer previous line left
    // behind.
    writeAll(m_fd, "\r" + text + "\x1b[K");
    m_drawn = true;
    m_drawnEntries = sample.entries;
}

void ProgressLine::erase()
{
    if (!m_drawn)
        return;
    writeAll(m_fd, "\r\x1b[K");
    m_drawn = false;
}
