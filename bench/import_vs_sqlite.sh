#!/usr/bin/env bash
# Compares the FPU import with a plain load of the same rows by the sqlite3 tool.
#   bench/import_vs_sqlite.sh [N=50000]
# Generates an area of N parcels, imports its FPU file with bench_fpu_import (the real worker),
# writes the imported rows of every KN_ table to CSV, and loads them with the sqlite3 tool's
# .import into a fresh database of the same CreateTables.sql schema in one transaction (WAL, as
# the program's connections). Prints both times and their ratio (goal: at most 1.5). Fails only
# when a step fails, never on a figure.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build}"
N="${1:-50000}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

"$BUILD/bench/gen_area" "$WORK" "$N" > /dev/null
ours_out="$("$BUILD/bench/bench_fpu_import" "$WORK/KU123456.FPU" --keep "$WORK/imported.db")"
echo "$ours_out"
ours="$(sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' <<< "$ours_out")"

tables=(KN_PA KN_EP KN_CS KN_BP KN_VL KN_PV KN_NJ KN_DRP KN_UMP KN_DON KN_DRV KN_CIB KN_BNP KN_KatUdaje KN_PKK)
script="$WORK/load.sql"
{
  echo "PRAGMA journal_mode=WAL;"
  echo "BEGIN;"
  for t in "${tables[@]}"; do
    sqlite3 -csv "$WORK/imported.db" "SELECT * FROM $t" > "$WORK/$t.csv"
    echo ".import --csv $WORK/$t.csv $t"
  done
  echo "COMMIT;"
} > "$script"
sqlite3 "$WORK/reference.db" < "$ROOT/shipped/Database/Default/CreateTables.sql"

start="$(date +%s.%N)"
sqlite3 "$WORK/reference.db" < "$script" > /dev/null
end="$(date +%s.%N)"
reference="$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')"

ours_rows="$(sqlite3 "$WORK/imported.db" "SELECT $(printf '(SELECT count(*) FROM %s)+' "${tables[@]}")0")"
ref_rows="$(sqlite3 "$WORK/reference.db" "SELECT $(printf '(SELECT count(*) FROM %s)+' "${tables[@]}")0")"
if [ "$ours_rows" != "$ref_rows" ]; then
  echo "row counts differ: import $ours_rows, sqlite3 $ref_rows" >&2
  exit 1
fi
echo "parcels=$N rows=$ours_rows import_seconds=$ours sqlite3_seconds=$reference ratio=$(awk -v a="$ours" -v b="$reference" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }')"
