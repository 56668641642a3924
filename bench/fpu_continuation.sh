#!/usr/bin/env bash
# FPU rows joined from many continuation lines: one row of N short lines (default 40,000) in a
# group the program reads and discards, then a small parcel group; prints the import's figures.
# Joining is linear in the row's length, so the time stays near that of reading the lines.
set -euo pipefail
BUILD="${BUILD:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build}"
N="${1:-40000}"
DIR="$(mktemp -d)"
trap 'rm -rf "$DIR"' EXIT
F="$DIR/KU123456.FPU"
{
  printf '.DATUM 15.01.2015\r\n..SKUPINA KN-XX\r\n..POLOZKY KN-A;KN-B\r\n'
  awk -v n="$N" 'BEGIN { for (i = 0; i < n; i++) printf "x\r\n" }'
  printf ';y\r\n..KONTROLA 1\r\n..SKUPINA KN-PA\r\n..POLOZKY KN-CPA;KN-PVZ\r\n1000010;115\r\n..KONTROLA 1\r\n'
} > "$F"
echo "continuation_lines=$N"
"$BUILD/bench/bench_fpu_import" "$F" | tail -1
