#!/usr/bin/env bash
# How long ordvin takes to show an area with its data, against a bare Qt main window.
#   bench/startup.sh [N=50000]
# Lays out a program folder (a copy of build/Ordavin with a fresh catalogue) holding one area of N
# parcels imported from a generated FPU file and starts ordvin once under Xvfb so that it builds
# the view tables. Then, for each remembered view (the owners, then all parcels), it starts ordvin
# and bench/hello_window in turn, PAIRS times each (default 7): x_title_wait, a listener on the X
# connection, gives the seconds from launch until the X server shows a window whose title holds
# "_Kataster:" (ordvin) or "hello_window". Prints each view's median of ordvin's times, of
# hello_window's, and of the pairs' ratios; "ratio=" last, the owners view's median paired ratio
# (goal: at most 3 at 50,000 parcels, for both views). Fails only when a step fails, never on a
# figure. BUILD names the build folder (default: build).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build}"
N="${1:-50000}"
# shellcheck source=bench/median.sh
. "$ROOT/bench/median.sh"
for tool in Xvfb sqlite3; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done
WAIT="$BUILD/bench/x_title_wait"
WORK="$(mktemp -d)"
XPID=""
cleanup() {
  if [ -n "$XPID" ]; then kill "$XPID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

# The program folder with one area of N parcels, selected in the catalogue.
PROG="$WORK/Ordavin"
cp -r "$BUILD/Ordavin" "$PROG"
find "$PROG/Database" -mindepth 1 -maxdepth 1 ! -name Default -exec rm -rf {} +
rm -f "$PROG/Database/Default/Default.add"* "$PROG/INI/Settings.ini" "$PROG/VGI/OpenedFile/OpenedFile.txt"
sqlite3 "$PROG/Database/Default/Default.add" < "$ROOT/shipped/Database/Default/Default.sql"
DB=1234567801020304052024
mkdir -p "$PROG/Database/$DB"
"$BUILD/bench/gen_area" "$WORK" "$N" > /dev/null
"$BUILD/bench/bench_fpu_import" "$WORK/KU123456.FPU" --keep "$PROG/Database/$DB/$DB.add" > /dev/null
sqlite3 "$PROG/Database/Default/Default.add" \
  "INSERT INTO databases (CkuMenoSuboru, Rok, Mesiac, CKU, Nazov, selected, dbName, dbObec, dbOkres)
   VALUES ('KU123456', '2024', '01', 'KU123456-01-2024', 'Bench', 1, '$DB', 'Obec', 'Okres');"
remember() {
  printf '[Organizacia]\r\nICO=12345678\r\nNazov=Bench\r\n[SelectedDBGrid]\r\nValue=%s\r\n' "$1" > "$PROG/INI/Settings.ini"
}

# A display of our own.
exec 3<> "$WORK/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp > /dev/null 2>&1 &
XPID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$WORK/display")"

# Seconds from launching "$@" until a shown window's title holds $1. Each run has a runtime folder
# of its own, so no run waits for the single-copy lock of the one before.
time_until() {
  local title="$1" runtime out; shift
  runtime="$(mktemp -d -p "$WORK")"
  out="$(XDG_RUNTIME_DIR="$runtime" "$WAIT" "$title" 120 -- "$@" 2> "$WORK/wait.err")" \
    || { cat "$WORK/wait.err" >&2; exit 1; }
  sed -n 's/^seconds=//p' <<< "$out"
}

remember vlastnici
first="$(time_until "_Kataster:" "$PROG/ordvin")"
echo "first_start_seconds=$first (builds the view tables)"
for view in vlastnici vsetkyParcely; do
  remember "$view"
  time_until "_Kataster:" "$PROG/ordvin" > /dev/null  # the view read once before the pairs
  ordvin=() hello=() ratios=()
  for _ in $(seq "$PAIRS"); do
    o="$(time_until "_Kataster:" "$PROG/ordvin")"
    h="$(time_until "hello_window" "$BUILD/bench/hello_window")"
    ordvin+=("$o") hello+=("$h")
    ratios+=("$(ratio "$o" "$h")")
  done
  echo "view=$view parcels=$N ordvin_seconds=$(median "${ordvin[@]}") (${ordvin[*]})" \
       "hello_window_seconds=$(median "${hello[@]}") (${hello[*]}) paired_ratios=(${ratios[*]})"
  echo "view=$view ratio=$(median "${ratios[@]}")"
  [ "$view" = vlastnici ] && owners="$(median "${ratios[@]}")"
done
echo "ratio=$owners"
