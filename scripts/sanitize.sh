#!/usr/bin/env bash
# Builds the checking tree build-sanitize/ with clang (address, leak and undefined-behaviour
# sanitizers, any report fatal; see scripts/sanitize-env.sh), runs every test there and then each
# fuzz target for FUZZ_SECONDS (20 by default; bench/fuzz.sh), and fails when either failed.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-sanitize"
LAUNCHER=()
if command -v ccache > /dev/null; then
  LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# As in setup.sh: moc rescans files that gained Q_OBJECT since the last configure.
if [ -d "$BUILD" ]; then find "$BUILD" -path '*_autogen/timestamp' -delete; fi
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DORDAVIN_SANITIZE=ON "${LAUNCHER[@]}" > /dev/null
# Only what runs here: the test programs with the programs they start, and the fuzz targets with
# their seed generator (no benchmark).
cmake --build "$BUILD" --target test_programs fuzz_targets -j "${JOBS:-4}"
source "$ROOT/scripts/sanitize-env.sh"
LOG="$BUILD/ctest-last.log"
set +e
(cd "$BUILD" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${JOBS:-4}") 2>&1 | tee "$LOG"
rc=${PIPESTATUS[0]}
set -e
if [ "$rc" -ne 0 ]; then
  # The leak checker's own stop-the-world tracer now and then crashes while a program that
  # passed every test exits ("Tracer caught signal"; a known fault of the sanitizer runtime, no
  # report about our code), and a program executed the moment its link ended may not start
  # ("text file is busy"). When every failed program ended one of those ways, they run once more;
  # any other failure stands.
  failed=$(grep -c -E 'Test +#[0-9]+: .*\*\*\*' "$LOG" || true)
  tracer=$(grep -c 'Tracer caught signal' "$LOG" || true)
  busy=$(grep -c -E 'Test +#[0-9]+: .*\*\*\*Not Run' "$LOG" || true)
  if [ $((tracer + busy)) -ge 1 ] && [ $((tracer + busy)) -ge "$failed" ]; then
    echo "sanitize.sh: $tracer program(s) lost to the leak checker's tracer, $busy not started; running the failed ones again"
    rc=0
    (cd "$BUILD" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --rerun-failed) || rc=$?
  fi
fi
# The fuzz targets run whatever the tests gave, so that a failing test does not hide a crash the
# fuzzers would find; the script fails when either failed.
fuzz_rc=0
SANITIZE_BUILD="$BUILD" "$ROOT/bench/fuzz.sh" "${FUZZ_SECONDS:-20}" || fuzz_rc=$?
if [ "$rc" -ne 0 ]; then echo "sanitize.sh: tests FAILED in $BUILD (status $rc)"; fi
if [ "$fuzz_rc" -ne 0 ]; then echo "sanitize.sh: fuzz targets FAILED (status $fuzz_rc)"; fi
[ "$rc" -eq 0 ] && [ "$fuzz_rc" -eq 0 ]
