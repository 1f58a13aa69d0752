#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Scans the benchmark tree with dunmarrow-scan and its peers side by side in one hyperfine
# run (warm cache), then prints wall and CPU time with ratios to `du -sbl`, and the peak
# memory of dunmarrow-scan per entry (default threads: one per core steadily, more while the
# cores idle on a cold disk; `-t $(nproc)` shows one thread per core, always, beside it).
#   bench/compare.sh [FOLDER]     (default /tmp/dunmarrow-bench-tree; made if missing)
# Environment: BUILD (default build/), RUNS (default 5), WARMUP (default 2), COLD=1 to drop
# the page cache before every run (needs root; skipped otherwise).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
TREE=${1:-/tmp/dunmarrow-bench-tree}
BUILD=${BUILD:-$ROOT/build}
RUNS=${RUNS:-5}
WARMUP=${WARMUP:-2}
source "$ROOT/scripts/lib.sh"
ensure_packages "${BENCH_PACKAGES[@]}"

# Only the benchmark tree is made; any other folder (/usr) is measured as it is.
[ -z "${1:-}" ] && "$ROOT/bench/make-tree.py" "$TREE"
cmake --build "$BUILD" --target dunmarrow-scan bench_barewalk >/dev/null
SCAN=$BUILD/bin/dunmarrow-scan
BARE=$BUILD/bin/bench_barewalk
RESULTS=$(mktemp --suffix=.json)
EMPTY=$(mktemp -d)
trap 'rm -rf "$RESULTS" "$EMPTY"' EXIT

entries=$(find "$TREE" | wc -l)
echo "tree: $TREE, $entries entries (root included)"

cache=(--warmup "$WARMUP")
if [ "${COLD:-0}" = 1 ]; then
    if sh -c 'sync && echo 3 > /proc/sys/vm/drop_caches' 2>/dev/null; then
        cache=(--prepare 'sh -c "sync && echo 3 > /proc/sys/vm/drop_caches"')
        echo "cold cache: the page cache is dropped before every run"
    else
        echo "cold cache not permitted here; measuring with a warm cache"
    fi
fi
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"

hyperfine "${cache[@]}" --runs "$RUNS" -N --export-json "$RESULTS" \
    -n dunmarrow-scan "$SCAN -o /dev/null $TREE" \
    -n "dunmarrow-scan -t 1" "$SCAN -t 1 -o /dev/null $TREE" \
    -n "dunmarrow-scan -t $(nproc)" "$SCAN -t $(nproc) -o /dev/null $TREE" \
    -n "du -sbl" "du -sbl $TREE" \
    -n "ncdu" "ncdu -0 -o /dev/null $TREE" \
    -n "gdu" "gdu -n -p $TREE" \
    -n "bare walk" "$BARE $TREE" >/dev/null

echo
jq -r '
  (.results[] | select(.command == "du -sbl")) as $du
  | ["command", "wall s", "x du", "cpu s", "x du"],
    (.results[] | [.command,
        (.mean * 1000 | round / 1000),
        (.mean / $du.mean * 100 | round / 100),
        ((.user + .system) * 1000 | round / 1000),
        ((.user + .system) / ($du.user + $du.system) * 100 | round / 100)])
  | @tsv' "$RESULTS" | column -t -s $'\t'
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg); relative spread (stddev/mean):"
jq -r '.results[] | "  \(.command): \(.stddev / .mean * 100 | round) %"' "$RESULTS"

peak_kib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
tree_kib=$(peak_kib "$SCAN" -o /dev/null "$TREE")
empty_kib=$(peak_kib "$SCAN" -o /dev/null "$EMPTY")
echo
echo "dunmarrow-scan peak memory: $tree_kib KiB (empty folder: $empty_kib KiB)"
awk -v t="$tree_kib" -v e="$empty_kib" -v n="$entries" \
    'BEGIN { printf "per entry: %.1f bytes\n", (t - e) * 1024 / n }'
