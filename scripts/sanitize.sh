#!/usr/bin/env bash
# Builds the checking tree build-sanitize/ with clang (address, leak and undefined-behaviour
# sanitizers, any report fatal; see scripts/sanitize-env.sh), runs every test there and then each
# fuzz target for FUZZ_SECONDS (20 by default; bench/fuzz.sh).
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
cmake --build "$BUILD" -j "${JOBS:-4}"
source "$ROOT/scripts/sanitize-env.sh"
(cd "$BUILD" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${JOBS:-4}")
SANITIZE_BUILD="$BUILD" "$ROOT/bench/fuzz.sh" "${FUZZ_SECONDS:-20}"
