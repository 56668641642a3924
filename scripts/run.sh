#!/usr/bin/env bash
# Installs what is missing, builds, lays out build/Ordavin (with the demo area when its catalogue
# is empty) and starts ordvin.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh"
# A fresh program folder gets the demo area with its map, so there is something to look at; an
# older demo folder gets what it misses (make_demo leaves a catalogue with areas alone).
"$ROOT/build/bench/make_demo" "$ROOT/build/Ordavin"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: ordvin is a desktop program and needs DISPLAY or WAYLAND_DISPLAY." >&2
  exit 1
fi
exec "$ROOT/build/Ordavin/ordvin"
