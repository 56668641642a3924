#!/usr/bin/env bash
# How long each stop of background work takes, against its goal (200 ms; 100 ms for the map's
# drawing pass).
#   bench/stop_latency.sh
# Runs the stop tests of the test programs (from the build folder BUILD, default: build), which
# stop work that cannot end by itself and print how long each stop took as
# "[ STOP     ] what: N ms (goal G ms)"; prints those figures, one line per case, and the slowest
# against its goal last. Fails only when a step fails (a test program is missing or one of the
# tests fails), never on a figure.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build}"
export QT_QPA_PLATFORM=offscreen
export ORDAVIN_SHIPPED_DIR="$ROOT/shipped"
export ORDAVIN_BUILD_DIR="$BUILD"

# test program (under $BUILD/tests) and the filter of its stop tests
RUNS=(
  "mainwindow/test_mainwindow AreaOpening.SwitchingTheAreaOrClosingTheWindowStopsTheBackgroundWorkAtOnce"
  "import/test_import ImportWindowTest.ClosingTheWindowStopsTheRunningImport"
  "ownerchange/test_ownerchange OwnerChangeWindow.ClosingTheWindowEndsARunningComparison"
  "database/test_database ViewTablesWorker.AStopEndsTheBuildWhereverItIs"
  "map/test_map MapWorkStop.*:Pass.AStopEndsThePassWhateverTheMapHolds:MapCommandsTest.ZrusitOnASheetOfHugeTextsEndsItsWorkBeforeTheNextPrint"
)
OUT="$(mktemp)"
trap 'rm -f "$OUT"' EXIT
for run in "${RUNS[@]}"; do
  program="$BUILD/tests/${run%% *}"
  filter="${run#* }"
  [ -x "$program" ] || { echo "$program is not built" >&2; exit 2; }
  if ! "$program" --gtest_filter="$filter" >"$OUT.log" 2>&1; then
    cat "$OUT.log" >&2
    echo "stop tests failed: $program --gtest_filter=$filter" >&2
    exit 1
  fi
  grep '^\[ STOP     \] ' "$OUT.log" | sed 's/^\[ STOP     \] //' >>"$OUT" || true
  rm -f "$OUT.log"
done
[ -s "$OUT" ] || { echo "the stop tests printed no figures" >&2; exit 1; }
cat "$OUT"
# The slowest stop against its goal.
awk '{ ms = $(NF-4); goal = $(NF-1); r = ms / goal; if (NR == 1 || r > worst) { worst = r; line = $0 } }
     END { printf "slowest against its goal: %s (%.2f of the goal)\n", line, worst }' "$OUT"
