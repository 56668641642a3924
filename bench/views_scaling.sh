#!/usr/bin/env bash
# How the view-table build grows with the area, against the sqlite3 tool's own load of it.
#   bench/views_scaling.sh [N...]          (default: 50000 400000)
# For each N: generates an area of N parcels, imports its FPU file once (bench_fpu_import), then,
# PAIRS times (default 7), in turn: builds the seven view tables over a copy of that database with
# the real worker in the program's order (bench_view_tables --area), and loads the same rows with
# the sqlite3 tool as bench/import_vs_sqlite.sh does, under the scratch file's settings (journal
# in memory, no sync, a 128 MB cache, temporary data in memory). Prints the medians, the build's
# peak memory and "ratio_N=" the median of the pairs' views/sqlite3 ratios (goal: at most 1.0 at
# both sizes); "ratio=" last, that of the last size. Fails only when a step fails, never on a
# figure. BUILD names the build folder (default: build).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build}"
# shellcheck source=bench/sqlite_load.sh
. "$ROOT/bench/sqlite_load.sh"
# shellcheck source=bench/median.sh
. "$ROOT/bench/median.sh"
SIZES=("$@")
if ((${#SIZES[@]} == 0)); then SIZES=(50000 400000); fi
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

for N in "${SIZES[@]}"; do
  W="$WORK/$N"
  mkdir -p "$W"
  "$BUILD/bench/gen_area" "$W" "$N" > /dev/null
  "$BUILD/bench/bench_fpu_import" "$W/KU123456.FPU" --keep "$W/area.db" > /dev/null
  sqlite_load_prepare "$ROOT" "$W/area.db" "$W" \
    "PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF; PRAGMA cache_size=-131072; PRAGMA temp_store=MEMORY;"
  rm -f "$W/KU123456.FPU" "$W/KN123456.vgi"
  rm -rf "$W/dbf"

  views=() loads=() ratios=() peak=0
  for _ in $(seq "$PAIRS"); do
    out="$(/usr/bin/time -f 'peak_kb=%M' "$BUILD/bench/bench_view_tables" --area "$W/area.db" 2>"$W/time.txt")"
    views+=("$(sed -n 's/^total_seconds=\([0-9.]*\).*/\1/p' <<< "$out")")
    kb="$(sed -n 's/^peak_kb=//p' "$W/time.txt")"
    if ((kb > peak)); then peak=$kb; fi
    loads+=("$(sqlite_load_seconds "$ROOT" "$W")")
    ratios+=("$(ratio "${views[-1]}" "${loads[-1]}")")
  done
  echo "$out" | grep -v '^total_seconds='
  v="$(median "${views[@]}")"
  s="$(median "${loads[@]}")"
  echo "parcels=$N views_seconds=$v (${views[*]}) sqlite3_seconds=$s (${loads[*]}) views_peak_mb=$((peak / 1024))" \
       "paired_ratios=(${ratios[*]})"
  last="$(median "${ratios[@]}")"
  echo "ratio_$N=$last"
  rm -rf "$W"
done
echo "ratio=$last"
