#!/usr/bin/env bash
# How the owner exports grow with the area: bench_owner_exports (written as the export commands'
# worker writes them) on SMALL and LARGE parcels (default 50,000 and 200,000). Both areas are
# generated and imported first; then the exports run on them in turn, SMALL LARGE SMALL LARGE ...,
# PAIRS times (default 7). Prints each run, then for each export (owners_csv, areas_csv,
# areas_rtf) the median rows a second at each size and "per_row_ratio=" the median of the pairs'
# ratios of the seconds a row at LARGE to those at SMALL (1 is linear growth; goal at most 1.3).
# Fails only when a run fails, never on a figure.
#   bench/owner_exports_scaling.sh [SMALL=50000] [LARGE=200000]   (PAIRS from the environment)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build}"
SMALL="${1:-50000}"
LARGE="${2:-200000}"
# shellcheck source=bench/median.sh
. "$ROOT/bench/median.sh"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

for n in "$SMALL" "$LARGE"; do
  "$BUILD/bench/gen_area" "$WORK/gen$n" "$n" > /dev/null
  "$BUILD/bench/bench_owner_exports" --prepare "$WORK/$n" "$WORK/gen$n/KU123456.FPU" 2> /dev/null
  rm -rf "$WORK/gen$n"
done
# One run of the three exports, its lines on stdout prefixed with N.
run() {
  "$BUILD/bench/bench_owner_exports" --folder "$WORK/$1" 2> /dev/null | sed "s/^/N=$1 /"
}
for _ in $(seq "$PAIRS"); do
  run "$SMALL"
  run "$LARGE"
done > "$WORK/runs"
cat "$WORK/runs"
field() { sed -n "s/.* $1=\([0-9.]*\).*/\1/p"; }
for e in owners_csv areas_csv areas_rtf; do
  small_rates=() large_rates=() ratios=()
  mapfile -t small_lines < <(grep "^N=$SMALL export=$e " "$WORK/runs")
  mapfile -t large_lines < <(grep "^N=$LARGE export=$e " "$WORK/runs")
  for i in "${!small_lines[@]}"; do
    s_rows="$(field rows <<< "${small_lines[$i]}")" s_rate="$(field rows_per_s <<< "${small_lines[$i]}")"
    l_rows="$(field rows <<< "${large_lines[$i]}")" l_rate="$(field rows_per_s <<< "${large_lines[$i]}")"
    small_rates+=("$s_rate") large_rates+=("$l_rate")
    ratios+=("$(ratio "$s_rate" "$l_rate")")  # (seconds a row at LARGE) / (seconds a row at SMALL)
  done
  echo "export=$e rows_small=$s_rows rows_large=$l_rows rows_per_s_small=$(median "${small_rates[@]}")" \
       "rows_per_s_large=$(median "${large_rates[@]}") per_row_ratio=$(median "${ratios[@]}")"
done
