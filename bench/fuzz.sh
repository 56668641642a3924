#!/usr/bin/env bash
# bench/fuzz.sh SECONDS [TARGET...]: runs each libFuzzer target of the checking tree
# (build-sanitize/, built by scripts/sanitize.sh; fuzz_fpu_import, fuzz_dbf_import, fuzz_vgi_read,
# fuzz_map_render, fuzz_report_layout, or those named) for SECONDS, seeded with a small area of the
# generator (the map target also with the hostile maps of bench/fuzz/map_render_seeds, the layout
# target with the shipped report templates), and prints one line per target: inputs run, crashes
# and hangs. Fails when a target finds either; the input that shows it stays in the printed
# artifact folder. An input of the map or the layout target that takes over 5 seconds is a hang.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_EACH="${1:?usage: bench/fuzz.sh SECONDS [TARGET...]}"
shift
TARGETS=("$@")
if ((${#TARGETS[@]} == 0)); then TARGETS=(fuzz_fpu_import fuzz_dbf_import fuzz_vgi_read fuzz_map_render fuzz_report_layout); fi
SAN="${SANITIZE_BUILD:-$ROOT/build-sanitize}"
source "$ROOT/scripts/sanitize-env.sh"
# shellcheck source=scripts/fresh.sh
. "$ROOT/scripts/fresh.sh"

WORK="$(mktemp -d)"
fresh "$SAN/bench/gen_area" "$WORK/area" 12 > /dev/null
mkdir -p "$WORK/corpus/fuzz_fpu_import" "$WORK/corpus/fuzz_dbf_import" "$WORK/corpus/fuzz_vgi_read" \
  "$WORK/corpus/fuzz_report_layout" "$WORK/artifacts"
cp "$WORK/area/KU123456.FPU" "$WORK/corpus/fuzz_fpu_import/"
cp "$WORK/area/KN123456.vgi" "$WORK/corpus/fuzz_vgi_read/"
mkdir -p "$WORK/corpus/fuzz_map_render"
cp "$WORK/area/KN123456.vgi" "$ROOT"/bench/fuzz/map_render_seeds/*.vgi "$WORK/corpus/fuzz_map_render/"
# The DBF target's input: a byte that picks the file, then the file.
i=0
for f in PA123456.DBF EP123456.DBF CS123456.DBF BP123456.DBF UZ123456.DBF VL123456.DBF PV123456.DBF PV123456.FPT; do
  { printf "\\$(printf '%03o' "$i")"; cat "$WORK/area/dbf/$f"; } > "$WORK/corpus/fuzz_dbf_import/$f"
  i=$((i + 1))
done
# The layout target's inputs: each shipped template with rows of the fields it names (a long word
# and a line break among the values).
for f in "$ROOT"/shipped/Reporty/*.pts; do
  cols="$(grep -o '{[A-Za-z_][A-Za-z0-9_]*' "$f" | tr -d '{' | grep -v -i -x -E 'p[0-9]+|page|pages|rows|date' | sort -u | paste -sd ';' || true)"
  { cat "$f"; printf '\n%%%%rows\n%s\n' "${cols:-A}"
    for v in "Novák Ján" "12.5" "$(printf 'Ž%.0s' $(seq 300))"; do
      sed "s/[^;]\+/$v/g; s/^\$/$v/" <<< "${cols:-A}"
    done; } > "$WORK/corpus/fuzz_report_layout/$(basename "$f")"
done
export ORDAVIN_FUZZ_DBF_FOLDER="$WORK/area/dbf"
export ORDAVIN_SHIPPED_DIR="$ROOT/shipped"

status=0
for t in "${TARGETS[@]}"; do
  log="$WORK/$t.log"
  set +e
  timeout=30
  if [ "$t" = fuzz_map_render ] || [ "$t" = fuzz_report_layout ]; then timeout=5; fi
  (cd "$WORK" && fresh "$SAN/bench/$t" -max_total_time="$SECONDS_EACH" -timeout="$timeout" -rss_limit_mb=4096 \
     -print_final_stats=1 -artifact_prefix="$WORK/artifacts/$t-" "$WORK/corpus/$t") > "$log" 2>&1
  rc=$?
  set -e
  inputs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  crashes=$(find "$WORK/artifacts" -name "$t-crash-*" -o -name "$t-leak-*" -o -name "$t-oom-*" | wc -l)
  hangs=$(find "$WORK/artifacts" -name "$t-timeout-*" | wc -l)
  echo "$t: seconds=$SECONDS_EACH inputs=${inputs:-0} crashes=$crashes hangs=$hangs corpus=$(ls "$WORK/corpus/$t" | wc -l)"
  if [ "$rc" -ne 0 ] || [ "$crashes" -ne 0 ] || [ "$hangs" -ne 0 ]; then
    echo "$t failed (exit $rc); log: $log, inputs: $WORK/artifacts" >&2
    tail -40 "$log" >&2
    status=1
  fi
done
if [ "$status" -eq 0 ]; then rm -rf "$WORK"; fi
exit "$status"
