#!/usr/bin/env bash
# Compares the FPU import with a plain load of the same rows by the sqlite3 tool.
#   bench/import_vs_sqlite.sh [N=50000]
# Generates an area of N parcels, imports its FPU file three times with bench_fpu_import (the
# real worker, each into a fresh area database), writes the imported rows of every KN_ table to
# CSV and loads them three times with the sqlite3 tool's .import into a fresh database of the same
# CreateTables.sql schema in one transaction (WAL, as the program's connections). Prints the
# medians and their ratio (goal: at most 1.0). Fails only when a step fails, never on a figure.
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
imports=() loads=()
for _ in 1 2 3; do
  ours_out="$("$BUILD/bench/bench_fpu_import" "$WORK/KU123456.FPU" --keep "$WORK/imported.db")"
  imports+=("$(sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' <<< "$ours_out")")
done
echo "$ours_out"
sqlite_load_prepare "$ROOT" "$WORK/imported.db" "$WORK"
for _ in 1 2 3; do
  loads+=("$(sqlite_load_seconds "$ROOT" "$WORK")")
done

ours_rows="$(sqlite3 "$WORK/imported.db" "SELECT $(printf '(SELECT count(*) FROM %s)+' "${SQLITE_LOAD_TABLES[@]}")0")"
ref_rows="$(sqlite3 "$WORK/reference.db" "SELECT $(printf '(SELECT count(*) FROM %s)+' "${SQLITE_LOAD_TABLES[@]}")0")"
if [ "$ours_rows" != "$ref_rows" ]; then
  echo "row counts differ: import $ours_rows, sqlite3 $ref_rows" >&2
  exit 1
fi
ours="$(median "${imports[@]}")"
reference="$(median "${loads[@]}")"
echo "parcels=$N rows=$ours_rows import_seconds=$ours (${imports[*]}) sqlite3_seconds=$reference (${loads[*]})" \
     "ratio=$(awk -v a="$ours" -v b="$reference" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }')"
