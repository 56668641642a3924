# Shared by the benchmark scripts (sourced).
#
#   median NUMBER...
#       prints the median of its arguments (the mean of the middle two for an even count).
#   ratio A B
#       prints A / B with three decimals (0 when B is not above 0).
#   seconds_of COMMAND [ARG...]
#       runs the command, its output thrown away, and prints the seconds it took.
#
# The scripts run their two sides in turn, A B A B ..., PAIRS times (default 7), and take the
# median of the pairs' ratios: a machine whose speed drifts moves both sides of a pair alike.

PAIRS="${PAIRS:-7}"

median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f\n", (b > 0 ? a / b : 0) }'
}

seconds_of() {
  local start end
  start="$(date +%s.%N)"
  "$@" > /dev/null
  end="$(date +%s.%N)"
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}
