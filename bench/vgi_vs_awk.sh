#!/usr/bin/env bash
# Times mawk counting the fields of the VGI map of a 50,000-parcel generated area against bench_vgi_parse reading the
# same file, both as whole processes, and prints the ratio (goal: at most 3.0).
# Usage: bench/vgi_vs_awk.sh [BUILD_DIR] [PROGRAM_FOLDER]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
FOLDER="${2:-}"
command -v mawk >/dev/null || { echo "mawk is not installed" >&2; exit 2; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
"$BUILD/bench/gen_area" "$WORK" 50000 123456 > /dev/null
FILE="$WORK/KN123456.vgi"

best() {  # the best of three runs, in seconds
  local best=""
  for _ in 1 2 3; do
    local s e
    s=$(date +%s.%N); "$@" >/dev/null; e=$(date +%s.%N)
    local t; t=$(echo "$e - $s" | bc -l)
    if [ -z "$best" ] || (( $(echo "$t < $best" | bc -l) )); then best=$t; fi
  done
  echo "$best"
}

AWK=$(best mawk '{n+=NF} END{print n}' "$FILE")
if [ -n "$FOLDER" ]; then
  PARSE=$(best "$BUILD/bench/bench_vgi_parse" "$FILE" "$FOLDER")
else
  PARSE=$(best "$BUILD/bench/bench_vgi_parse" "$FILE")
fi
"$BUILD/bench/bench_vgi_parse" "$FILE" ${FOLDER:+"$FOLDER"}
printf 'file=%s bytes=%s\n' "$FILE" "$(stat -c %s "$FILE")"
printf 'mawk_seconds=%.3f parse_seconds=%.3f ratio=%.2f (goal <= 3.0)\n' "$AWK" "$PARSE" "$(echo "$PARSE / $AWK" | bc -l)"
