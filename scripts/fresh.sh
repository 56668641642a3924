# Sourced by the scripts of the test command, which run programs right after building them.
# Executing a file that was just linked now and then fails with "Text file busy" while the system
# still counts a writer of it. fresh runs a command again after a short pause, up to five times,
# when it ends with status 126 (could not be executed); ctest_fresh runs ctest with the given
# arguments and, when every failed test is one that could not be started because its file was
# busy, runs those once more. Any other outcome stands.
fresh() {
  local tries=0 rc
  while true; do
    rc=0
    "$@" || rc=$?
    if [ "$rc" -ne 126 ] || [ "$tries" -ge 5 ]; then return "$rc"; fi
    tries=$((tries + 1))
    echo "fresh: $1 could not be executed (status 126), trying again" >&2
    sleep 1
  done
}

ctest_fresh() {
  local log rc failed busy
  log="$(mktemp)"
  { rc=0; ctest "$@" 2>&1 || rc=$?; echo "$rc" > "$log.rc"; } | tee "$log"
  rc="$(cat "$log.rc")"
  if [ "$rc" -ne 0 ]; then
    failed=$(grep -c -E 'Test +#[0-9]+: .*\*\*\*' "$log" || true)
    busy=$(grep -c -E 'Test +#[0-9]+: .*\*\*\*Not Run' "$log" || true)
    if [ "$failed" -ge 1 ] && [ "$busy" -eq "$failed" ] && grep -q 'text file is busy' "$log"; then
      echo "ctest_fresh: $busy test program(s) could not be started (text file busy); running them again"
      sleep 1
      rc=0
      ctest "$@" --rerun-failed || rc=$?
    fi
  fi
  rm -f "$log" "$log.rc"
  return "$rc"
}
