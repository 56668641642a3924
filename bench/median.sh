# Shared by the benchmark scripts (sourced).
#
#   median NUMBER...
#       prints the median of its arguments (the mean of the middle two for an even count).

median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
