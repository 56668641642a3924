#!/usr/bin/env bash
# Compares the list of buildings rendered to PDF through the report layer with a bare QPdfWriter
# loop drawing the same rows on as many pages.
#   bench/print_vs_qpainter.sh [N=50000]
# Generates an area of N parcels and runs bench_print --bare three times; prints the medians of
# the two times and their ratio (goal: at most 1.5). Fails only when a step fails, never on a
# figure.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build}"
N="${1:-50000}"
# shellcheck source=bench/median.sh
. "$ROOT/bench/median.sh"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

"$BUILD/bench/gen_area" "$WORK" "$N" > /dev/null
ours=()
bare=()
for run in 1 2 3; do
  out="$("$BUILD/bench/bench_print" "$WORK/KU123456.FPU" --bare 2> /dev/null)"
  [ "$run" = 1 ] && echo "$out"
  ours+=("$(sed -n 's/^print=buildings .*seconds=\([0-9.]*\).*/\1/p' <<< "$out")")
  bare+=("$(sed -n 's/^print=bare .*seconds=\([0-9.]*\).*/\1/p' <<< "$out")")
done
o="$(median "${ours[@]}")"
b="$(median "${bare[@]}")"
echo "parcels=$N buildings_seconds=$o bare_seconds=$b ratio=$(awk -v a="$o" -v b="$b" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }')"
