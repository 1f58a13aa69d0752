// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScanJobLink.h"
#include "ScanObserver.h"

#include <memory>

// Reports a walk the way the application shows it: one printed line per entry
// ("Scanning directory NAME...", "Scanning file NAME...", failure lines as given) and the
// entry's path written into AppData's currentDirectory or currentFile. Names are printed as
// their raw bytes. Lines are always printed; AppData is written only while the job of
// `generation` is the latest request of a live controller (see ScanJobLink).
// Runs on the scanning thread. Per entry it costs one printed line, two uncontended locks
// (the job link and AppData's) and a byte copy of the path; no URL is built.
class AppDataScanObserver final : public ScanObserver
{
public:
    AppDataScanObserver(std::shared_ptr<ScanJobLink> link, quint64 generation);

    void enteringDirectory(std::string_view path, std::string_view name) override;
    void measuringFile(std::string_view path, std::string_view name) override;
    void failed(std::string_view line) override;

private:
    std::shared_ptr<ScanJobLink> m_link;
    quint64 m_generation;
};
