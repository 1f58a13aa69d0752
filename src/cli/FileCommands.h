// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScanCommandLine.h"

// `dunmarrow-scan --summary FILE...`: prints what each scan file holds (root, time,
// measures, entry count, totals) to standard output, a blank line between files. Returns
// 0, or 1 when a file could not be read (its error goes to standard error).
[[nodiscard]] int printSummaries(const ScanCommandLine& command);

// `dunmarrow-scan --merge FILE... [-o OUT]`: puts parts scanned apart together
// (ScanFileMerger) and writes them as one export, streaming. Returns 0, or 1 after
// printing why the parts were refused or not written.
[[nodiscard]] int mergeParts(const ScanCommandLine& command);
