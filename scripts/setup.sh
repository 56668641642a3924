#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need (only those missing),
# then configures and builds into build/. Used by run.sh and test.sh.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libsqlite3-dev sqlite3 libshp-dev
          libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core mawk
          qt6-translations-l10n xvfb xdotool libboost-dev poppler-utils clang libclang-rt-14-dev time libxcb1-dev)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Files that gain Q_OBJECT after the first configure are missed by an incremental AUTOMOC run;
# dropping the autogen stamps makes moc rescan (it only regenerates what changed).
if [ -d "$ROOT/build" ]; then find "$ROOT/build" -path '*_autogen/timestamp' -delete; fi
cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$ROOT/build" -j "$(nproc)"
