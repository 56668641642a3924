#!/usr/bin/env bash
# Compares the FPU import with a plain load of the same rows by the sqlite3 tool.
#   bench/import_vs_sqlite.sh [N=50000]
# Generates an area of N parcels, imports its FPU file once with bench_fpu_import (the real
# worker) and writes the imported rows of every KN_ table to CSV. Then, PAIRS times (default 7),
# in turn: the import into a fresh area database, and the sqlite3 tool's .import of the CSV rows
# into a fresh database of the same CreateTables.sql schema in one transaction, its indexes made
# after the rows as the import makes them (WAL, as the program's connections). Prints both
# medians and "ratio=" the median of the pairs' import/sqlite3 ratios (goal: at most 1.0). Fails
# only when a step fails, never on a figure.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build}"
# shellcheck source=bench/sqlite_load.sh
. "$ROOT/bench/sqlite_load.sh"
# shellcheck source=bench/median.sh
. "$ROOT/bench/median.sh"
N="${1:-50000}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

"$BUILD/bench/gen_area" "$WORK" "$N" > /dev/null
"$BUILD/bench/bench_fpu_import" "$WORK/KU123456.FPU" --keep "$WORK/imported.db" > /dev/null
sqlite_load_prepare "$ROOT" "$WORK/imported.db" "$WORK"
imports=() loads=() ratios=()
for _ in $(seq "$PAIRS"); do
  rm -f "$WORK/imported.db"*
  ours_out="$("$BUILD/bench/bench_fpu_import" "$WORK/KU123456.FPU" --keep "$WORK/imported.db")"
  i="$(sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' <<< "$ours_out")"
  l="$(sqlite_load_seconds "$ROOT" "$WORK")"
  imports+=("$i") loads+=("$l") ratios+=("$(ratio "$i" "$l")")
done
echo "$ours_out"

ours_rows="$(sqlite3 "$WORK/imported.db" "SELECT $(printf '(SELECT count(*) FROM %s)+' "${SQLITE_LOAD_TABLES[@]}")0")"
ref_rows="$(sqlite3 "$WORK/reference.db" "SELECT $(printf '(SELECT count(*) FROM %s)+' "${SQLITE_LOAD_TABLES[@]}")0")"
if [ "$ours_rows" != "$ref_rows" ]; then
  echo "row counts differ: import $ours_rows, sqlite3 $ref_rows" >&2
  exit 1
fi
ours="$(median "${imports[@]}")"
reference="$(median "${loads[@]}")"
echo "parcels=$N rows=$ours_rows import_seconds=$ours (${imports[*]}) sqlite3_seconds=$reference (${loads[*]})" \
     "paired_ratios=(${ratios[*]})"
echo "ratio=$(median "${ratios[@]}")"
