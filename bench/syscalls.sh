#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Counts the system calls each walker makes over one folder (strace, all threads), with the
# count per entry and the four most frequent calls. A walk of a warm tree spends most of its
# time in the kernel, so this is the work a single thread cannot avoid; only more threads
# can divide it.
#   bench/syscalls.sh [FOLDER]   (default /usr)
# Environment: BUILD (default build/).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
TREE=${1:-/usr}
BUILD=${BUILD:-$ROOT/build}
source "$ROOT/scripts/lib.sh"
ensure_packages "${BENCH_PACKAGES[@]}"
cmake --build "$BUILD" --target dunmarrow-scan bench_barewalk >/dev/null
SCAN=$BUILD/bin/dunmarrow-scan
COUNTS=$(mktemp)
trap 'rm -f "$COUNTS"' EXIT

entries=$(find "$TREE" | wc -l)
echo "tree: $TREE, $entries entries (root included)"
count() {
    local name=$1
    shift
    strace -f -c -o "$COUNTS" "$@" >/dev/null 2>&1
    awk -v name="$name" -v n="$entries" '
        $1 ~ /^[0-9.]+$/ && NF >= 5 { calls[$NF] = $4; order[++k] = $NF }
        $NF == "total" { total = $4 }
        END {
            top = ""
            for (i = 1; i <= 4 && i <= k; ++i) top = top " " order[i] " " calls[order[i]]
            printf "%-32s %9d calls %6.2f per entry;%s\n", name, total, total / n, top
        }' "$COUNTS"
}
count "du -sbl" du -sbl "$TREE"
count "ncdu -0" ncdu -0 -o /dev/null "$TREE"
count "dunmarrow-scan -t 1" "$SCAN" -t 1 -o /dev/null "$TREE"
count "dunmarrow-scan -t 1 -P" "$SCAN" -t 1 -P -o /dev/null "$TREE"
count "bare walk" "$BUILD/bin/bench_barewalk" "$TREE"
