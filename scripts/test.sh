#!/usr/bin/env bash
# Installs what is missing, builds, runs the benchmarks once on a small generated area as a smoke
# test (fails only when one of them fails, never on a figure), then every test headless; then
# builds the checking tree build-sanitize/ (clang, address and undefined-behaviour sanitizers),
# runs every test there, failing on any sanitizer report, and each fuzz target for 20 seconds.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh"
# shellcheck source=scripts/fresh.sh
. "$ROOT/scripts/fresh.sh"

SMOKE="$(mktemp -d)"
trap 'rm -rf "$SMOKE"' EXIT
fresh "$ROOT/build/bench/gen_area" "$SMOKE" 300 > /dev/null
fresh "$ROOT/build/bench/bench_fpu_import" "$SMOKE/KU123456.FPU" > /dev/null
fresh "$ROOT/build/bench/bench_dbf_import" "$SMOKE/dbf" > /dev/null
fresh "$ROOT/build/bench/bench_view_tables" "$SMOKE/KU123456.FPU" > /dev/null
fresh "$ROOT/build/bench/bench_vgi_parse" "$SMOKE/KN123456.vgi" > /dev/null
fresh "$ROOT/build/bench/bench_owner_change" 300 > /dev/null
PAIRS=1 BUILD="$ROOT/build" "$ROOT/bench/owner_change_scaling.sh" 100 200 > /dev/null 2>&1
fresh "$ROOT/build/bench/bench_map_render" "$SMOKE/KN123456.vgi" 400 300 --bare > /dev/null
PAIRS=1 BUILD="$ROOT/build" "$ROOT/bench/import_vs_sqlite.sh" 300 > /dev/null
BUILD="$ROOT/build" "$ROOT/bench/fpu_continuation.sh" 2000 > /dev/null
PAIRS=1 BUILD="$ROOT/build" "$ROOT/bench/views_scaling.sh" 300 > /dev/null
PAIRS=1 BUILD="$ROOT/build" "$ROOT/bench/startup.sh" 300 > /dev/null
fresh "$ROOT/build/bench/bench_print" "$SMOKE/KU123456.FPU" --pairs 1 --sheet 1 --pdf "$SMOKE/sheet.pdf" > /dev/null
PAIRS=1 BUILD="$ROOT/build" "$ROOT/bench/print_vs_qpainter.sh" 300 > /dev/null
PAIRS=1 BUILD="$ROOT/build" "$ROOT/bench/vgi_vs_awk.sh" 300 --areas > /dev/null
echo "Benchmark smoke runs passed."

cd "$ROOT/build"
QT_QPA_PLATFORM=offscreen ctest_fresh --output-on-failure -j "$(nproc)"

# The cross-thread interrupt tests alone under ThreadSanitizer (build-tsan/).
JOBS="$(nproc)" "$ROOT/scripts/tsan.sh"

# The checking tree build-sanitize/: every test and the fuzz targets under the address, leak and
# undefined-behaviour sanitizers.
JOBS="$(nproc)" "$ROOT/scripts/sanitize.sh"
