#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times commands in alternation, one round after another, and prints each command's median
# wall time and its median ratio to the first command's time in the same round. On a
# machine whose speed drifts between minutes, rounds keep the comparison fair where
# back-to-back batches (hyperfine's) would not. Warm cache; output goes to /dev/null.
#   bench/interleaved.sh ROUNDS FOLDER 'COMMAND' 'COMMAND'...   (FOLDER is appended)
# Example: bench/interleaved.sh 8 /usr 'du -sbl' 'build/bin/dunmarrow-scan -o /dev/null'
set -euo pipefail
[ $# -ge 3 ] || { sed -n '3,8p' "$0"; exit 2; }
rounds=$1
folder=$2
shift 2
times=$(mktemp)
trap 'rm -f "$times"' EXIT
for command in "$@"; do # one warm-up each
    bash -c "$command \"\$1\"" _ "$folder" >/dev/null 2>&1
done
for ((round = 0; round < rounds; round++)); do
    index=0
    for command in "$@"; do
        start=$(date +%s%N)
        bash -c "$command \"\$1\"" _ "$folder" >/dev/null 2>&1
        echo "$round $index $((($(date +%s%N) - start) / 1000000))" >>"$times"
        index=$((index + 1))
    done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores; $rounds rounds"
# The median and range of a column of numbers.
summary() { sort -g | awk '{ v[NR] = $1 } END { printf "%s (%s-%s)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
index=0
for command in "$@"; do
    wall=$(awk -v i="$index" '$2 == i { print $3 }' "$times" | summary)
    line=$(printf '%-56s median ms %s' "$command" "$wall")
    if [ "$index" -gt 0 ]; then
        ratio=$(awk -v i="$index" '$2 == 0 { b[$1] = $3 } $2 == i { t[$1] = $3 }
            END { for (r in t) printf "%.3f\n", t[r] / b[r] }' "$times" | summary)
        line="$line, x first: $ratio"
    fi
    echo "$line"
    index=$((index + 1))
done
