#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How much two walks at once gain on this machine, whatever walks them: what FOLDER holds
# two levels down is split into two halves of about equal size, and `du -sbl` walks the
# halves one after the other, then both at once as two processes (warm cache, one
# hyperfine run).
# Two processes share no lock and no descriptor, so a speedup below 2 is the machine's
# (cores that slow each other down, a hypervisor), and it bounds any two-thread walk.
#   bench/parallel-ceiling.sh [FOLDER]   (default /tmp/dunmarrow-bench-tree)
# Environment: RUNS (default 5), WARMUP (default 2).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
TREE=${1:-/tmp/dunmarrow-bench-tree}
RUNS=${RUNS:-5}
WARMUP=${WARMUP:-2}
source "$ROOT/scripts/lib.sh"
ensure_packages "${BENCH_PACKAGES[@]}"
[ -z "${1:-}" ] && "$ROOT/bench/make-tree.py" "$TREE"

# Deal the entries two levels down, and files one level down (largest first, by entry
# count), to the half with fewer entries.
LISTS=$(mktemp -d)
RESULTS=$(mktemp --suffix=.json)
trap 'rm -rf "$LISTS" "$RESULTS"' EXIT
{ find "$TREE" -mindepth 2 -maxdepth 2 -print0; find "$TREE" -mindepth 1 -maxdepth 1 ! -type d -print0; } |
    while IFS= read -r -d '' entry; do
        printf '%s\t%s\n' "$(find "$entry" | wc -l)" "$entry"
    done | sort -rn |
    awk -F'\t' -v dir="$LISTS" '{
        half = (n[1] <= n[2]) ? 1 : 2; n[half] += $1
        print $2 > (dir "/half" half)
    } END { printf "halves: %d and %d entries\n", n[1], n[2] }'
[ -s "$LISTS/half1" ] && [ -s "$LISTS/half2" ] || { echo "$TREE has too few folders to split"; exit 1; }

half() { echo "xargs -d '\\n' -a $LISTS/half$1 du -sbl >/dev/null"; }
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
hyperfine --warmup "$WARMUP" --runs "$RUNS" --export-json "$RESULTS" \
    -n "one after the other" "$(half 1); $(half 2)" \
    -n "both at once" "$(half 1) & $(half 2); wait" >/dev/null
jq -r '.results as $r
  | "one after the other: \($r[0].mean * 1000 | round) ms, both at once: \($r[1].mean * 1000 | round) ms",
    "speedup of two walks at once: \($r[0].mean / $r[1].mean * 100 | round / 100)x",
    "CPU time: \(($r[0].user + $r[0].system) * 1000 | round) ms against \(($r[1].user + $r[1].system) * 1000 | round) ms"' \
    "$RESULTS"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
