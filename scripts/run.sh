#!/usr/bin/env bash
# Installs what is missing, builds, lays out build/Ordavin (with the demo area and its later period
# where they are missing) and starts ordvin.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh"
# The demo area with its map, and the later period of that area for the owner change, are added
# where they are missing, so there is something to look at; a catalogue with other areas only is
# left alone.
"$ROOT/build/bench/make_demo" "$ROOT/build/Ordavin"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: ordvin is a desktop program and needs DISPLAY or WAYLAND_DISPLAY." >&2
  exit 1
fi
exec "$ROOT/build/Ordavin/ordvin"
