#!/usr/bin/env bash
# Times the map window's drawing pipeline (bench_map_render) on a generated map and on two copies
# of it in which one point of the parcel at the map's centre has a Y typed wrong, its edges drawn
# with key 204 (red dashes with symbols): once 1000 times too large, once 1e32. Prints each run's
# line and
#   full_ratio=  the full-extent pass on the worse copy against the plain map;
#   zoom_ratio=  the same for the zoomed passes (goal for both: at most 2).
# Usage: bench/render_absurd.sh [N=12500] [WIDTH HEIGHT] (BUILD=build folder, default build/)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build}"
N="${1:-12500}"
W="${2:-1600}"
H="${3:-1000}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
"$BUILD/bench/gen_area" "$WORK" "$N" > /dev/null
PLAIN="$WORK/KN123456.vgi"
# The parcel in the middle of the grid (the generator lays N parcels row by row, side per row).
side=$(awk -v n="$N" 'BEGIN { s = int(sqrt(n)); if (s * s < n) s++; print s }')
target=$(( (side / 2) * side + side / 2 + 1 ))
if [ "$target" -gt "$N" ]; then target=$(( N / 2 + 1 )); fi
absurd() {  # $1: awk expression of the new Y from y
  awk -v target="$target" "
    /^&O / { inpar = (\$3 == target) }
    inpar && /^   L / && !done { y = \$2; \$2 = $1; sub(/K=[0-9]+/, \"K=204\"); print \"   \" \$0; done = 1; next }
    { print }" "$PLAIN"
}
absurd 'sprintf("%.2f", y * 1000)' > "$WORK/KN_times1000.vgi"
absurd '"1e32"' > "$WORK/KN_1e32.vgi"
field() { sed -n "s/.*\b$1=\([0-9.]*\).*/\1/p" | head -n1; }
declare -A full zoom
for map in "$PLAIN" "$WORK/KN_times1000.vgi" "$WORK/KN_1e32.vgi"; do
  out="$("$BUILD/bench/bench_map_render" "$map" "$W" "$H" 2>/dev/null)"
  echo "$(basename "$map"): $out"
  full[$map]="$(echo "$out" | field full_seconds)"
  zoom[$map]="$(echo "$out" | field zoom_seconds)"
done
worst() {  # the larger of the two copies' figures over the plain map's
  awk -v p="$1" -v a="$2" -v b="$3" 'BEGIN { m = (a > b ? a : b); printf "%.2f", (p > 0 ? m / p : 0) }'
}
echo "full_ratio=$(worst "${full[$PLAIN]}" "${full[$WORK/KN_times1000.vgi]}" "${full[$WORK/KN_1e32.vgi]}")" \
     "zoom_ratio=$(worst "${zoom[$PLAIN]}" "${zoom[$WORK/KN_times1000.vgi]}" "${zoom[$WORK/KN_1e32.vgi]}")"
