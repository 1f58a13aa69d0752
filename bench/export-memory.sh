#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the peak memory (maximum resident set) and wall time of headless exports, per
# folder and command, the median of ROUNDS runs each; the export goes to a file beside
# none of the folders and is removed. Flat memory shows as the same figure for a folder of
# 100 thousand entries and one of millions (bench/make-entries.py makes them).
#   bench/export-memory.sh ROUNDS 'COMMAND' ... -- FOLDER...   (COMMAND gets -o FILE FOLDER)
# Example: bench/export-memory.sh 3 'build/bin/dunmarrow-scan' -- /usr /tmp/entries-2m
set -euo pipefail
[ $# -ge 4 ] || { sed -n '3,8p' "$0"; exit 2; }
rounds=$1
shift
commands=()
while [ "$1" != "--" ]; do
    commands+=("$1")
    shift
done
shift
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for folder in "$@"; do
    for command in "${commands[@]}"; do
        kb=()
        ms=()
        for ((round = 0; round < rounds; round++)); do
            /usr/bin/time -f '%M %e' -o "$out/time" bash -c "exec $command -o \"\$1\" \"\$2\"" _ \
                "$out/scan.json" "$folder" 2>/dev/null || true
            read -r peak seconds < <(tail -n 1 "$out/time")
            kb+=("$peak")
            ms+=("$(awk -v s="$seconds" 'BEGIN { printf "%d", s * 1000 }')")
        done
        entries=$(($(wc -l <"$out/scan.json") - 1))
        printf '%-28s %-48s %9s entries  peak %6.1f MB  %6s ms\n' "$folder" "$command" \
            "$entries" "$(printf '%s\n' "${kb[@]}" | median | awk '{ print $1 / 1024 }')" \
            "$(printf '%s\n' "${ms[@]}" | median)"
        rm -f "$out/scan.json"
    done
done
