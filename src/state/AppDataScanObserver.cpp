// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppDataScanObserver.h"

#include "AppData.h"
#include "PrintLine.h"

AppDataScanObserver::AppDataScanObserver(std::shared_ptr<ScanJobLink> link, quint64 generation)
    : m_link(std::move(link)), m_generation(generation)
{
}

void AppDataScanObserver::enteringDirectory(std::string_view path, std::string_view name)
{
    printLine({"Scanning directory ", LineSafe(name), "..."});
    m_link->writeIfLatest(m_generation,
                          [path](AppData& appData) { appData.setCurrentDirectoryPath(path); });
}

void AppDataScanObserver::measuringFile(std::string_view path, std::string_view name)
{
    printLine({"Scanning file ", LineSafe(name), "..."});
    m_link->writeIfLatest(m_generation,
                          [path](AppData& appData) { appData.setCurrentFilePath(path); });
}

void AppDataScanObserver::failed(std::string_view line)
{
    printLine(LineSafe(line)); // the line holds a name
}
