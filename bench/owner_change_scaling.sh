#!/usr/bin/env bash
# How the owner change grows with the area: bench_owner_change (the real worker) on SMALL and
# LARGE parcels (default 50,000 and 200,000). Both pairs of periods are generated and imported
# first, each by a process of its own; then the comparison runs on them in turn, SMALL LARGE SMALL
# LARGE ..., PAIRS times (default 7). Prints each run, the medians, the comparison's peak memory
# at LARGE per parcel, and "ratio=" the median of the pairs' LARGE/SMALL ratios (goal for 200,000
# against 50,000: at most 4.6, where an n log n sort alone gives about 4.5; peak at most 1 KB a
# parcel). Fails only when a run fails, never on a figure.
#   bench/owner_change_scaling.sh [SMALL=50000] [LARGE=200000]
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
  "$BUILD/bench/bench_owner_change" --prepare "$WORK/$n" "$n"
done
# One comparison: its output on stderr, its seconds on stdout; the peak of LARGE kept.
run() {
  local n="$1" out
  out="$("$BUILD/bench/bench_owner_change" --folder "$WORK/$n")"
  echo "N=$n $out" >&2
  if [ "$n" = "$LARGE" ]; then sed -n 's/.*peak_kb=\([0-9]*\).*/\1/p' <<< "$out" >> "$WORK/peaks"; fi
  sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' <<< "$out"
}
small=() large=() ratios=()
for _ in $(seq "$PAIRS"); do
  s="$(run "$SMALL")"
  l="$(run "$LARGE")"
  small+=("$s") large+=("$l") ratios+=("$(ratio "$l" "$s")")
done
peak="$(sort -n "$WORK/peaks" | tail -n1)"
echo "median_small=$(median "${small[@]}") median_large=$(median "${large[@]}") paired_ratios=(${ratios[*]})"
echo "peak_kb_large=$peak bytes_per_parcel=$((peak * 1024 / LARGE))"
echo "ratio=$(median "${ratios[@]}")"
