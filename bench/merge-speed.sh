#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times `--merge` of a folder of parts against reading them once (`--summary`), round after
# round, and prints each one's median wall time and its median ratio to the read in the same
# round. The merge writes into OUTDIR/merged.json, removed and synced before each timing, so
# a round does not pay for deleting the last round's output (a fresh output, as a user's).
# Warm cache.
#   bench/merge-speed.sh ROUNDS PARTS OUTDIR DUNMARROW-SCAN [OTHER-DUNMARROW-SCAN...]
# Example (parts from bench/make-parts.py 100 100000 /var/tmp/parts):
#   bench/merge-speed.sh 7 /var/tmp/parts /var/tmp build/bin/dunmarrow-scan
set -euo pipefail
[ $# -ge 4 ] || { sed -n '3,10p' "$0"; exit 2; }
rounds=$1 parts=$2 outdir=$3
shift 3
read_with=$1
output=$outdir/merged.json
times=$(mktemp)
trap 'rm -f "$times" "$output"' EXIT
now() { date +%s%N; }
# Milliseconds a command takes, its output thrown away.
timed() {
    local start
    start=$(now)
    "$@" >/dev/null
    echo $((($(now) - start) / 1000000))
}
"$read_with" --summary "$parts"/*.json >/dev/null # warm-up: the parts in the cache
for ((round = 0; round < rounds; round++)); do
    echo "$round read $(timed "$read_with" --summary "$parts"/*.json)" >>"$times"
    for binary in "$@"; do
        rm -f "$output"
        sync
        echo "$round $binary $(timed "$binary" --merge "$parts"/*.json -o "$output")" >>"$times"
    done
done
entries=$("$read_with" --summary "$output" | sed -n "s/^entries: *\([0-9]*\).*/\1/p")
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores; $rounds rounds;" \
    "merged: $(du -m "$output" | cut -f1) MB${entries:+, $entries entries}"
summary() { sort -g | awk '{ v[NR] = $1 } END { printf "%s (%s-%s)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
printf '%-40s median ms %s\n' "read: --summary" "$(awk '$2 == "read" { print $3 }' "$times" | summary)"
for binary in "$@"; do
    wall=$(awk -v b="$binary" '$2 == b { print $3 }' "$times" | summary)
    ratio=$(awk -v b="$binary" '$2 == "read" { r[$1] = $3 } $2 == b { t[$1] = $3 }
        END { for (n in t) printf "%.3f\n", t[n] / r[n] }' "$times" | summary)
    printf '%-40s median ms %s, x read: %s\n' "merge: $binary" "$wall" "$ratio"
done
