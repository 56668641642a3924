#!/usr/bin/env bash
# The map reader against mawk on the VGI map of a generated area.
#   bench/vgi_vs_awk.sh [N] [--areas]          (default N: 50000)
# Generates an area of N parcels and times mawk counting the fields of its VGI file against
# bench_vgi_parse reading the same file into the whole map model, both as whole processes, the two
# run in turn, PAIRS times each (default 7), and prints both medians and "ratio=" the median of the
# pairs' parse_seconds/mawk_seconds. With --areas the reader also looks up every
# parcel's area, the real path of a map with an area database: the area's FPU file is imported
# once, and each run gets a fresh program folder (a copy of one with the area database and the
# catalogue row of the map, with no cache files of ours); goal: at most 2.0. Then one more run
# prints the reader's peak memory against the file's size as "memory_ratio=" (goal with --areas
# at 400,000 parcels: at most 2.0, with the printed counts unchanged). Fails only when a step
# fails, never on a figure. BUILD names the build folder (default: build).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build}"
# shellcheck source=bench/median.sh
. "$ROOT/bench/median.sh"
N=50000
AREAS=""
for a in "$@"; do
  case "$a" in
    --areas) AREAS=1 ;;
    *[!0-9]* | "") echo "usage: bench/vgi_vs_awk.sh [N] [--areas]" >&2; exit 2 ;;
    *) N=$a ;;
  esac
done
command -v mawk >/dev/null || { echo "mawk is not installed" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "sqlite3 is not installed" >&2; exit 2; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
"$BUILD/bench/gen_area" "$WORK" "$N" 123456 > /dev/null
FILE="$WORK/KN123456.vgi"

if [ -n "$AREAS" ]; then
  DB=12345678_20240101
  mkdir -p "$WORK/template/Database/$DB" "$WORK/template/Database/Default"
  "$BUILD/bench/bench_fpu_import" "$WORK/KU123456.FPU" --keep "$WORK/template/Database/$DB/$DB.add" > /dev/null
  sqlite3 "$WORK/template/Database/Default/Default.add" < "$ROOT/shipped/Database/Default/Default.sql"
  sqlite3 "$WORK/template/Database/Default/Default.add" \
    "INSERT INTO databases (CkuMenoSuboru, Rok, Mesiac, CKU, Nazov, selected, dbName)
     VALUES ('KU123456', '2024', '01', 'KU123456-01-2024', 'Bench', 1, '$DB');"
fi

# A fresh program folder for the next run (none without --areas).
fresh() {
  FOLDER=()
  if [ -n "$AREAS" ]; then
    rm -rf "$WORK/prog"
    cp -r "$WORK/template" "$WORK/prog"
    FOLDER=("$WORK/prog")
  fi
}

awks=() parses=() ratios=()
for _ in $(seq "$PAIRS"); do
  a="$(seconds_of mawk '{n+=NF} END{print n}' "$FILE")"
  fresh
  p="$(seconds_of "$BUILD/bench/bench_vgi_parse" "$FILE" "${FOLDER[@]}")"
  awks+=("$a") parses+=("$p") ratios+=("$(ratio "$p" "$a")")
done
AWK="$(median "${awks[@]}")"
PARSE="$(median "${parses[@]}")"
fresh
/usr/bin/time -f 'peak_kb=%M' -o "$WORK/time.txt" "$BUILD/bench/bench_vgi_parse" "$FILE" "${FOLDER[@]}"
KB="$(sed -n 's/^peak_kb=//p' "$WORK/time.txt")"
BYTES="$(stat -c %s "$FILE")"
printf 'parcels=%s areas=%s file=%s bytes=%s peak_bytes=%s memory_ratio=%.2f\n' "$N" "$([ -n "$AREAS" ] && echo yes || echo no)" "$FILE" "$BYTES" \
  "$((KB * 1024))" "$(echo "$KB * 1024 / $BYTES" | bc -l)"
echo "mawk_seconds=$AWK (${awks[*]}) parse_seconds=$PARSE (${parses[*]}) paired_ratios=(${ratios[*]})"
echo "ratio=$(median "${ratios[@]}") (goal with --areas: at most 2.0)"
