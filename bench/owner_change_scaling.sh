#!/usr/bin/env bash
# How the owner change grows with the area: bench_owner_change (the real worker) on N = 12,500
# and N = 50,000 parcels, three runs each; prints each run, the medians and ratio=<median at
# 50,000> / <median at 12,500> (goal: at most 5; linear growth gives 4, a look-up walk per row
# 16). Fails only when a run fails, never on a figure.
#   bench/owner_change_scaling.sh [SMALL=12500] [LARGE=50000]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build}"
SMALL="${1:-12500}"
LARGE="${2:-50000}"
# shellcheck source=bench/median.sh
. "$ROOT/bench/median.sh"

median_of_three() {
  local n="$1" times=()
  for _ in 1 2 3; do
    local out
    out="$("$BUILD/bench/bench_owner_change" "$n")"
    echo "N=$n $out" >&2
    times+=("$(sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' <<< "$out")")
  done
  median "${times[@]}"
}

small="$(median_of_three "$SMALL")"
large="$(median_of_three "$LARGE")"
echo "median_small=$small median_large=$large"
awk -v s="$small" -v l="$large" 'BEGIN { printf "ratio=%.2f\n", (s > 0 ? l / s : 0) }'
