#!/usr/bin/env bash
# Compares the list of buildings rendered to PDF through the report layer with a bare QPdfWriter
# loop drawing the same rows on as many pages.
#   bench/print_vs_qpainter.sh [N=50000] [PAIRS=7]   (PAIRS also from the environment)
# Generates an area of N parcels and runs bench_print with PAIRS pairs of the two, each pair in
# the other order than the one before (report first, then bare first, ...), so neither side has
# the warmer caches; prints each pair and the median of the pairs' ratios (goal: at most 1.5).
# Fails only when a step fails, never on a figure.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build}"
N="${1:-50000}"
PAIRS="${2:-${PAIRS:-7}}"
# shellcheck source=bench/median.sh
. "$ROOT/bench/median.sh"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

"$BUILD/bench/gen_area" "$WORK" "$N" > /dev/null
out="$("$BUILD/bench/bench_print" "$WORK/KU123456.FPU" --pairs "$PAIRS" 2> /dev/null)"
echo "$out"
ratios=()
ours=()
bare=()
while read -r line; do
  ratios+=("$(sed -n 's/.* ratio=\([0-9.]*\).*/\1/p' <<< "$line")")
  ours+=("$(sed -n 's/.* report_seconds=\([0-9.]*\).*/\1/p' <<< "$line")")
  bare+=("$(sed -n 's/.* bare_seconds=\([0-9.]*\).*/\1/p' <<< "$line")")
done < <(grep '^pair=' <<< "$out")
echo "parcels=$N pairs=${#ratios[@]} report_seconds=$(median "${ours[@]}") bare_seconds=$(median "${bare[@]}") ratio=$(median "${ratios[@]}")"
