#!/usr/bin/env bash
# Compares the view-table worker with the sqlite3 tool running the same seven statements.
#   bench/views_vs_sqlite.sh [N=50000]
# Generates an area of N parcels, imports its FPU file and builds the view tables with
# bench_view_tables (the real workers) in binary order, then runs the same statements (printed
# by bench_view_tables --print-sql) with the sqlite3 tool on a copy of the same imported
# database, also in binary order. Prints both times and their ratio (goal: at most 2), and on a
# line of its own the program's own time with the Slovak collation. Fails only when a step
# fails, never on a figure.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build}"
N="${1:-50000}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

"$BUILD/bench/gen_area" "$WORK" "$N" > /dev/null
ours_out="$("$BUILD/bench/bench_view_tables" "$WORK/KU123456.FPU" --binary --keep "$WORK")"
echo "$ours_out"
ours="$(sed -n 's/^total_seconds=\([0-9.]*\).*/\1/p' <<< "$ours_out")"

"$BUILD/bench/bench_view_tables" "$WORK/KU123456.FPU" --binary --print-sql > "$WORK/views.sql"
{
  echo "ATTACH DATABASE '$WORK/reference_views.db' AS views;"
  cat "$WORK/views.sql"
} > "$WORK/run.sql"
start="$(date +%s.%N)"
sqlite3 "$WORK/area.db" < "$WORK/run.sql" > /dev/null
end="$(date +%s.%N)"
reference="$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')"

while read -r view rows _; do
  case "$view" in TTemp*) ;; *) continue ;; esac
  ref_rows="$(sqlite3 "$WORK/reference_views.db" "SELECT count(*) FROM \"$view\"")"
  if [ "$rows" != "$ref_rows" ]; then
    echo "$view: worker $rows rows, sqlite3 $ref_rows rows" >&2
    exit 1
  fi
done <<< "$ours_out"

echo "parcels=$N views_seconds=$ours sqlite3_seconds=$reference ratio=$(awk -v a="$ours" -v b="$reference" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }')"
slovak_out="$("$BUILD/bench/bench_view_tables" "$WORK/KU123456.FPU")"
echo "slovak_collation_$(grep '^total_seconds=' <<< "$slovak_out")"
