#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The application's scan (a window on the offscreen platform, the real scan control and
# progress lines written to a file) against dunmarrow-scan on the same warm tree, side by
# side in one hyperfine run; prints wall and CPU time, the ratio, and the longest GUI-thread
# stall seen during the application's scan.
#   bench/gui/appscan-vs-cli.sh [FOLDER]   (default /tmp/dunmarrow-bench-tree; made if missing)
# Environment: BUILD (default build/), RUNS (default 3), WARMUP (default 1).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
TREE=${1:-/tmp/dunmarrow-bench-tree}
BUILD=${BUILD:-$ROOT/build}
RUNS=${RUNS:-3}
WARMUP=${WARMUP:-1}

"$ROOT/bench/make-tree.py" "$TREE"
cmake --build "$BUILD" --target dunmarrow-scan bench_appscan >/dev/null
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export QT_QPA_PLATFORM=offscreen

hyperfine --warmup "$WARMUP" --runs "$RUNS" --export-json "$WORK/results.json" \
    -n app "$BUILD/bin/bench_appscan $TREE > $WORK/lines.txt 2>>$WORK/stalls.txt" \
    -n dunmarrow-scan "$BUILD/bin/dunmarrow-scan -o $WORK/tree.json $TREE" >/dev/null

jq -r '
  (.results[] | select(.command == "dunmarrow-scan")) as $cli
  | ["command", "wall s", "x cli", "cpu s", "x cli"],
    (.results[] | [.command,
        (.mean * 1000 | round / 1000),
        (.mean / $cli.mean * 100 | round / 100),
        ((.user + .system) * 1000 | round / 1000),
        ((.user + .system) / ($cli.user + $cli.system) * 100 | round / 100)])
  | @tsv' "$WORK/results.json" | column -t -s $'\t'
echo
echo "application runs (scan time inside the app, longest GUI stall):"
grep '^scan:' "$WORK/stalls.txt"
