#!/usr/bin/env bash
# Installs what is missing, builds, lays out build/Ordavin and starts ordvin.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: ordvin is a desktop program and needs DISPLAY or WAYLAND_DISPLAY." >&2
  exit 1
fi
exec "$ROOT/build/Ordavin/ordvin"
