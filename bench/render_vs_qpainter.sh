#!/usr/bin/env bash
# Times the map window's drawing pipeline on generated maps of 12,500 and 50,000 parcels and prints
#   ratio=       the polygon layer against a bare QPainter loop over the same edges with the same
#                pens, on 50,000 parcels (median of three runs; goal: at most 1.5);
#   zoom_ratio=  a zoomed pass of a fixed view on 50,000 against the same on 12,500 (median of
#                five runs each; goal: at most 1.3: with the spatial index a zoomed pass does not grow
#                with the map).
# Usage: bench/render_vs_qpainter.sh [BUILD_DIR]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-${BUILD:-$ROOT/build}}"
# shellcheck source=bench/median.sh
. "$ROOT/bench/median.sh"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
"$BUILD/bench/gen_area" "$WORK/s" 12500 123456 > /dev/null
"$BUILD/bench/gen_area" "$WORK/l" 50000 123456 > /dev/null

field() { sed -n "s/.*\b$1=\([0-9.]*\).*/\1/p" | head -n1; }

ratios=()
for _ in 1 2 3; do
  out="$("$BUILD/bench/bench_map_render" "$WORK/l/KN123456.vgi" --bare 2>/dev/null)"
  ratios+=("$(echo "$out" | field bare_ratio)")
done
echo "$out"
ratio="$(median "${ratios[@]}")"

# Alternating runs on the two maps, the median of five each (a zoomed pass takes milliseconds, so
# a burst of load on a shared machine moves a single run by more than the map's size does).
zs=(); zl=()
for _ in 1 2 3 4 5; do
  small="$("$BUILD/bench/bench_map_render" "$WORK/s/KN123456.vgi" 2>/dev/null)"
  large="$("$BUILD/bench/bench_map_render" "$WORK/l/KN123456.vgi" 2>/dev/null)"
  zs+=("$(echo "$small" | field zoom_seconds)")
  zl+=("$(echo "$large" | field zoom_seconds)")
done
echo "zoom small: ${zs[*]}"; echo "zoom large: ${zl[*]}"; echo "$small"
echo "$large"
ms="$(median "${zs[@]}")"
ml="$(median "${zl[@]}")"
printf 'ratio=%.2f\n' "$ratio"
printf 'zoom_ratio=%.2f\n' "$(echo "$ml / $ms" | bc -l)"
