# Sourced by scripts/sanitize.sh and bench/fuzz.sh: the run-time options of the checking tree
# (build-sanitize/). Any report of the address, leak or undefined-behaviour sanitizer ends the
# program with an error. Leaks are suppressed only inside the system libraries that
# scripts/lsan-system-libraries.supp names; nothing of ours is.
SANITIZE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$SANITIZE_ROOT/scripts/lsan-system-libraries.supp:print_suppressions=0"
