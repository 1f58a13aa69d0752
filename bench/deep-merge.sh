#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the time and peak memory of dunmarrow-scan on a chain of nested folders, per depth:
# a scan of it, and --merge of it split in two (everything but top/d, and top/d scanned
# apart), once with a JSON part and once with a binary one. Both should grow in proportion
# to the depth, like the scan's.
#   bench/deep-merge.sh [DEPTH...]     (default 10000 40000)
# Environment: BUILD (default build/), WORK (default a fresh folder in /dev/shm, or TMPDIR
# where /dev/shm is not writable).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build}
DEPTHS=("$@")
[ ${#DEPTHS[@]} -eq 0 ] && DEPTHS=(10000 40000)
source "$ROOT/scripts/lib.sh"
ensure_packages time python3

cmake --build "$BUILD" --target dunmarrow-scan >/dev/null
SCAN=$BUILD/bin/dunmarrow-scan
BASE=/dev/shm
[ -w "$BASE" ] || BASE=${TMPDIR:-/tmp}
WORK=${WORK:-$(mktemp -d "$BASE/dunmarrow-deep-merge.XXXXXX")}
trap 'rm -rf "$WORK"' EXIT
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores; work in $WORK"

# chain TOP DEPTH: TOP and DEPTH folders "d" below it, a 100-byte file "f" every 1000.
chain() {
    python3 - "$1" "$2" <<'PY'
import os, sys
top, depth = sys.argv[1], int(sys.argv[2])
os.mkdir(top)
fd = os.open(top, os.O_RDONLY | os.O_DIRECTORY)
for level in range(depth):
    if level % 1000 == 0:
        f = os.open("f", os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=fd)
        os.write(f, b"x" * 100)
        os.close(f)
    os.mkdir("d", dir_fd=fd)
    below = os.open("d", os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
    os.close(fd)
    fd = below
os.close(fd)
PY
}

# measure LABEL COMMAND...: prints LABEL, wall seconds and peak resident memory.
measure() {
    local label=$1
    shift
    /usr/bin/time -f "%e %M" -o "$WORK/time" "$@" >/dev/null
    read -r seconds kilobytes <"$WORK/time"
    awk -v d="$depth" -v l="$label" -v s="$seconds" -v k="$kilobytes" \
        'BEGIN { printf "%-8s %-22s %8.2f s %10.1f MB\n", d, l, s, k / 1024 }'
}

printf '%-8s %-22s %10s %13s\n' depth run time "peak memory"
for depth in "${DEPTHS[@]}"; do
    top=$WORK/chain-$depth
    chain "$top" "$depth"
    measure scan "$SCAN" -o "$WORK/single.json" "$top"
    "$SCAN" --exclude-path "$top/d" -o "$WORK/rest.json" "$top"
    "$SCAN" -o "$WORK/part.json" "$top/d"
    "$SCAN" --format binary -o "$WORK/part.bin" "$top/d"
    measure "merge, JSON part" "$SCAN" --merge "$WORK/rest.json" "$WORK/part.json" \
        -o "$WORK/merged.json"
    measure "merge, binary part" "$SCAN" --merge "$WORK/rest.json" "$WORK/part.bin" \
        -o "$WORK/merged.json"
    rm -rf "$top"
done
