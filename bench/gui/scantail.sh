#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tail after a scan: the application's main window scans the million-entry bench tree
# (bench_scantail: the walk's own time, then the time until the window is idle, and their
# ratio), once from launch and once with Rescan, RUNS times; dunmarrow-scan of the same warm
# tree beside it for scale.
#   bench/gui/scantail.sh [FOLDER]   (default /tmp/dunmarrow-bench-tree; made if missing)
# Environment: BUILD (default build/), RUNS (default 3), QT_QPA_PLATFORM (default offscreen).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
TREE=${1:-/tmp/dunmarrow-bench-tree}
BUILD=${BUILD:-$ROOT/build}
RUNS=${RUNS:-3}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

"$ROOT/bench/make-tree.py" "$TREE"
cmake --build "$BUILD" --target dunmarrow-scan bench_scantail >/dev/null
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

"$BUILD/bin/dunmarrow-scan" -o "$WORK/tree.json" "$TREE" # warms the cache
for run in $(seq "$RUNS"); do
    echo "run $run"
    start=$(date +%s%N)
    "$BUILD/bin/dunmarrow-scan" -o "$WORK/tree.json" "$TREE"
    echo "dunmarrow-scan: $((($(date +%s%N) - start) / 1000000)) ms"
    "$BUILD/bin/bench_scantail" --rescan "$TREE" 2>&1 >"$WORK/lines.txt" |
        grep -E '^(launch|scan|tail|ratio|Rescan|the window)' | sed 's/^/  /'
done
