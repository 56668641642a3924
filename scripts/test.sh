#!/usr/bin/env bash
# Installs what is missing and builds (scripts/setup.sh), runs the benchmarks once on a small
# generated area as a smoke test (fails only when one of them fails, never on a figure), then every
# test headless; then the cross-thread interrupt tests under ThreadSanitizer (scripts/tsan.sh), and
# the checking tree build-sanitize/ (clang, address, leak and undefined-behaviour sanitizers): every
# test there, failing on any sanitizer report, and each fuzz target for 20 seconds
# (scripts/sanitize.sh).
#
# A stage that fails does not stop the ones after it: every stage runs, and the summary at the end
# gives each stage's time and outcome; the command fails when any stage failed.
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/fresh.sh
. "$ROOT/scripts/fresh.sh"

SUMMARY=()
FAILED=0
# stage NAME COMMAND...: runs the command in a subshell that stops at its first failing step, and
# records its time and outcome. (The subshell stands alone rather than left of a "||", where bash
# would ignore its set -e.)
stage() {
  local name="$1" start rc
  shift
  start=$(date +%s)
  echo "=== $name"
  ( set -euo pipefail; "$@" )
  rc=$?
  local line
  line="$(printf '%-34s %6ss  ' "$name" $(( $(date +%s) - start )))"
  if [ "$rc" -eq 0 ]; then line+="passed"; else line+="FAILED (status $rc)"; FAILED=1; fi
  SUMMARY+=("$line")
  echo "=== $line"
}

SMOKE="$(mktemp -d)"
trap 'rm -rf "$SMOKE"' EXIT

benchmark_smoke() {
  local B="$ROOT/build/bench"
  fresh "$B/gen_area" "$SMOKE" 300 > /dev/null
  fresh "$B/bench_fpu_import" "$SMOKE/KU123456.FPU" > /dev/null
  fresh "$B/bench_dbf_import" "$SMOKE/dbf" > /dev/null
  fresh "$B/bench_view_tables" "$SMOKE/KU123456.FPU" > /dev/null
  fresh "$B/bench_vgi_parse" "$SMOKE/KN123456.vgi" > /dev/null
  fresh "$B/bench_owner_change" 300 > /dev/null
  PAIRS=1 BUILD="$ROOT/build" "$ROOT/bench/owner_change_scaling.sh" 100 200 > /dev/null 2>&1
  fresh "$B/bench_map_render" "$SMOKE/KN123456.vgi" 400 300 --bare > /dev/null
  PAIRS=1 BUILD="$ROOT/build" "$ROOT/bench/import_vs_sqlite.sh" 300 > /dev/null
  BUILD="$ROOT/build" "$ROOT/bench/fpu_continuation.sh" 2000 > /dev/null
  PAIRS=1 BUILD="$ROOT/build" "$ROOT/bench/views_scaling.sh" 300 > /dev/null
  PAIRS=1 BUILD="$ROOT/build" "$ROOT/bench/startup.sh" 300 > /dev/null
  fresh "$B/bench_print" "$SMOKE/KU123456.FPU" --pairs 1 --sheet 1 --pdf "$SMOKE/sheet.pdf" > /dev/null
  PAIRS=1 BUILD="$ROOT/build" "$ROOT/bench/print_vs_qpainter.sh" 300 > /dev/null
  PAIRS=1 BUILD="$ROOT/build" "$ROOT/bench/vgi_vs_awk.sh" 300 --areas > /dev/null
  fresh "$B/bench_owner_exports" "$SMOKE/KU123456.FPU" > /dev/null
  PAIRS=1 BUILD="$ROOT/build" "$ROOT/bench/owner_exports_scaling.sh" 300 600 > /dev/null
  BUILD="$ROOT/build" "$ROOT/bench/stop_latency.sh" > /dev/null
  echo "Benchmark smoke runs passed."
}

release_tests() {
  cd "$ROOT/build"
  QT_QPA_PLATFORM=offscreen ctest_fresh --output-on-failure -j "$(nproc)"
}

stage "install and build (build/)" "$ROOT/scripts/setup.sh"
stage "benchmark smoke" benchmark_smoke
stage "tests (build/)" release_tests
# The cross-thread interrupt tests alone under ThreadSanitizer (build-tsan/).
stage "ThreadSanitizer (build-tsan/)" env JOBS="$(nproc)" "$ROOT/scripts/tsan.sh"
# The checking tree build-sanitize/: every test and the fuzz targets under the address, leak and
# undefined-behaviour sanitizers.
stage "sanitizers and fuzz (build-sanitize/)" env JOBS="$(nproc)" "$ROOT/scripts/sanitize.sh"

echo
echo "Stages of the test command:"
printf '  %s\n' "${SUMMARY[@]}"
if [ "$FAILED" -ne 0 ]; then
  echo "The test command FAILED: see the stages marked above."
  exit 1
fi
echo "Every stage passed."
