#!/usr/bin/env bash
# Builds the cross-thread interrupt tests alone under ThreadSanitizer (in build-tsan/) and runs
# them; any report of the checker fails the run.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-tsan"
LAUNCHER=()
if command -v ccache > /dev/null; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${LAUNCHER[@]}" \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" > /dev/null
cmake --build "$BUILD" --target test_lookup_interrupt -j "${JOBS:-4}"
# A test program executed the moment its link ended may not start ("Text file busy"): fresh
# (scripts/fresh.sh) runs it again then.
# shellcheck source=scripts/fresh.sh
. "$ROOT/scripts/fresh.sh"
cd "$BUILD"
ORDAVIN_SHIPPED_DIR="$ROOT/shipped" ORDAVIN_BUILD_DIR="$BUILD" QT_QPA_PLATFORM=offscreen \
  TSAN_OPTIONS="halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}" \
  fresh "$BUILD/tests/VGI/test_lookup_interrupt"
