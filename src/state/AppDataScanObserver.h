// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScanObserver.h"
#include "ScanProgress.h"

#include <memory>

// Reports a walk the way the application shows it: one printed line per entry
// ("Scanning directory NAME...", "Scanning file NAME...", failure lines as given) and the
// entry counted into the job's ScanProgress, whose paths the controller samples into
// AppData's currentDirectory and currentFile. Names are printed as their raw bytes.
// Runs on the scanning thread. Per entry it costs one printed line, one uncontended lock
// and a byte copy of the path; no URL is built and the GUI thread is not woken.
class AppDataScanObserver final : public ScanObserver
{
public:
    explicit AppDataScanObserver(std::shared_ptr<ScanProgress> progress);

    void enteringDirectory(std::string_view path, std::string_view name) override;
    void measuringFile(std::string_view path, std::string_view name) override;
    void counted(std::int64_t bytes) override;
    void failed(std::string_view line) override;

private:
    std::shared_ptr<ScanProgress> m_progress;
};
