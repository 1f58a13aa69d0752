// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppDataScanObserver.h"

#include "PrintLine.h"

// Forwards each callback of a walk to the console, the shared progress object or both. Entries are
// printed first and then recorded by path, byte counts go to the progress alone, and failure lines
// are only printed.
AppDataScanObserver::AppDataScanObserver(std::shared_ptr<ScanProgress> progress)
    : m_progress(std::move(progress))
{
}

void AppDataScanObserver::enteringDirectory(std::string_view path, std::string_view name)
{
    printLine({"Scanning directory ", LineSafe(name), "..."});
    m_progress->enterFolder(path);
}

void AppDataScanObserver::measuringFile(std::string_view path, std::string_view name)
{
    printLine({"Scanning file ", LineSafe(name), "..."});
    m_progress->measureFile(path);
}

void AppDataScanObserver::counted(std::int64_t bytes)
{
    m_progress->addBytes(bytes);
}

void AppDataScanObserver::failed(std::string_view line)
{
    printLine(LineSafe(line)); // the line holds a name
}
