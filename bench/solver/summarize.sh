#!/usr/bin/env bash
# Joins the --list files of bench runs (e.g. one long run split with --first between processes)
# and prints the bench's figures for all of their deals together.
#   bench/solver/summarize.sh part0.txt part1.txt part2.txt
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: summarize.sh LIST..." >&2
  exit 2
fi
all=$(sort -n -u -k1,1 "$@")
# The values of one series in rising order, one a line.
series() { awk -F'\t' "$1" <<<"$all" | sort -g; }
# Median (the mean of the two middle values for an even count) and nearest-rank percentile.
median() { awk '{ v[NR] = $1 } END { if (NR == 0) print 0; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
rank() { awk -v p="$1" '{ v[NR] = $1 } END { if (NR == 0) { print 0; exit } r = int(p * NR + 0.999999); if (r < 1) r = 1; if (r > NR) r = NR; print v[r] }'; }
proven=$(series '$2 == "minimal" || $2 == "impossible" { print $5 }')
minimal=$(series '$2 == "minimal" { print $5 }')
moves=$(series '$2 == "minimal" { print $3 }')
awk -F'\t' -v pm="$(median <<<"$proven")" -v p95="$(rank 0.95 <<<"$proven")" -v mm="$(median <<<"$minimal")" \
    -v mv="$(median <<<"$moves")" '
  { n++; c[$2]++ }
  END {
    bad = n - c["minimal"] - c["impossible"] - c["found"] - c["undecided"]
    printf "deals %d: proved minimal %.1f %% (%d), proved impossible %.1f %% (%d), solved but not proved minimal %.1f %% (%d), undecided %.1f %% (%d)%s\n",
      n, 100 * c["minimal"] / n, c["minimal"], 100 * c["impossible"] / n, c["impossible"], 100 * c["found"] / n, c["found"],
      100 * c["undecided"] / n, c["undecided"], bad ? ", INVALID " bad : ""
    printf "decided %.1f %%; time to a proven result: median %.3f s, 95th percentile %.3f s; median time to a proven-minimal solution %.3f s\n",
      100 * (c["minimal"] + c["impossible"]) / n, pm, p95, mm
    printf "minimal solutions: median %.1f moves\n", mv
  }' <<<"$all"
