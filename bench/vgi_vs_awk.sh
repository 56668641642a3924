#!/usr/bin/env bash
# Times mawk counting the fields of the VGI map of a 50,000-parcel generated area against
# bench_vgi_parse reading the same file, both as whole processes (best of three), and prints the
# ratio (goal: at most 3.0). With --areas the parser also looks up every parcel's area: the
# area's FPU file is imported into a program folder with a catalogue row for the map.
# Usage: bench/vgi_vs_awk.sh [BUILD_DIR] [--areas]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
AREAS="${2:-}"
command -v mawk >/dev/null || { echo "mawk is not installed" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "sqlite3 is not installed" >&2; exit 2; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
"$BUILD/bench/gen_area" "$WORK" 50000 123456 > /dev/null
FILE="$WORK/KN123456.vgi"

FOLDER=()
if [ "$AREAS" = "--areas" ]; then
  DB=12345678_20240101
  mkdir -p "$WORK/prog/Database/$DB" "$WORK/prog/Database/Default"
  "$BUILD/bench/bench_fpu_import" "$WORK/KU123456.FPU" --keep "$WORK/prog/Database/$DB/$DB.add" > /dev/null
  sqlite3 "$WORK/prog/Database/Default/Default.add" < "$ROOT/shipped/Database/Default/Default.sql"
  sqlite3 "$WORK/prog/Database/Default/Default.add" \
    "INSERT INTO databases (CkuMenoSuboru, Rok, Mesiac, CKU, Nazov, selected, dbName)
     VALUES ('KU123456', '2024', '01', 'KU123456-01-2024', 'Bench', 1, '$DB');"
  FOLDER=("$WORK/prog")
fi

best() {  # the best of three runs, in seconds
  local best=""
  for _ in 1 2 3; do
    local s e t
    s=$(date +%s.%N); "$@" >/dev/null; e=$(date +%s.%N)
    t=$(echo "$e - $s" | bc -l)
    if [ -z "$best" ] || (( $(echo "$t < $best" | bc -l) )); then best=$t; fi
  done
  echo "$best"
}

AWK=$(best mawk '{n+=NF} END{print n}' "$FILE")
PARSE=$(best "$BUILD/bench/bench_vgi_parse" "$FILE" "${FOLDER[@]}")
"$BUILD/bench/bench_vgi_parse" "$FILE" "${FOLDER[@]}"
printf 'file=%s bytes=%s\n' "$FILE" "$(stat -c %s "$FILE")"
printf 'mawk_seconds=%.3f parse_seconds=%.3f ratio=%.2f (goal <= 3.0)\n' "$AWK" "$PARSE" "$(echo "$PARSE / $AWK" | bc -l)"
