#!/usr/bin/env bash
# How long ordvin takes to show an area with its data, against a bare Qt main window.
#   bench/startup.sh [N=50000]
# Lays out a program folder (a copy of build/Ordavin with a fresh catalogue) holding one area of N
# parcels imported from a generated FPU file, starts ordvin once under Xvfb so that it builds the
# view tables, then three times more, each time measuring from outside with xdotool the seconds
# from launch until a visible window's caption holds "_Kataster:"; the same for bench/hello_window
# until its window is mapped. Prints both medians and "ratio=ordvin/hello_window" (goal: at most 3
# at 50,000 parcels). Fails only when a step fails, never on a figure. BUILD names the build
# folder (default: build).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build}"
N="${1:-50000}"
# shellcheck source=bench/median.sh
. "$ROOT/bench/median.sh"
for tool in Xvfb xdotool sqlite3; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done
WORK="$(mktemp -d)"
XPID=""
APP=""
cleanup() {
  if [ -n "$APP" ]; then kill "$APP" 2>/dev/null || true; fi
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
printf '[Organizacia]\r\nICO=12345678\r\nNazov=Bench\r\n[SelectedDBGrid]\r\nValue=vlastnici\r\n' > "$PROG/INI/Settings.ini"

# A display of our own.
exec 3<> "$WORK/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp > /dev/null 2>&1 &
XPID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$WORK/display")"

# Seconds from launching "$@" until a visible window named like $1st argument shows.
time_until() {
  local title="$1"; shift
  local runtime start end
  runtime="$(mktemp -d -p "$WORK")"
  start="$(date +%s.%N)"
  XDG_RUNTIME_DIR="$runtime" "$@" > /dev/null 2>&1 &
  APP=$!
  for _ in $(seq 6000); do
    if xdotool search --onlyvisible --name "$title" > /dev/null 2>&1; then break; fi
    kill -0 "$APP" 2>/dev/null || { echo "$* ended before its window showed" >&2; exit 1; }
    sleep 0.01
  done
  end="$(date +%s.%N)"
  kill "$APP" 2>/dev/null || true
  wait "$APP" 2>/dev/null || true
  APP=""
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

first="$(time_until "_Kataster:" "$PROG/ordvin")"
echo "first_start_seconds=$first (builds the view tables)"
ordvin=() hello=()
for _ in 1 2 3; do
  ordvin+=("$(time_until "_Kataster:" "$PROG/ordvin")")
  hello+=("$(time_until "hello_window" "$BUILD/bench/hello_window")")
done
o="$(median "${ordvin[@]}")"
h="$(median "${hello[@]}")"
echo "parcels=$N ordvin_seconds=$o (${ordvin[*]}) hello_window_seconds=$h (${hello[*]})"
echo "ratio=$(awk -v a="$o" -v b="$h" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }')"
