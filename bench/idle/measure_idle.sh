#!/usr/bin/env bash
# CPU seconds per wall second and resident memory of one running program, read from /proc: starts
# COMMAND, waits WARMUP seconds, then reads utime+stime (all threads) over SECONDS of wall time and
# VmRSS at the end. Prints one line: "cpu_per_s <x> rss_mb <y>". Extra lines the program printed on
# standard error that start with "frames-" are passed through (the game's frame report).
# Usage: measure_idle.sh WARMUP SECONDS COMMAND [ARG ...]
set -euo pipefail
warmup=$1 seconds=$2
shift 2
log=$(mktemp)
"$@" 2>"$log" >/dev/null &
pid=$!
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
sleep "$warmup"
if ! kill -0 "$pid" 2>/dev/null; then echo "the program ended early:"; cat "$log"; exit 1; fi
c0=$(cpu); t0=$(date +%s.%N)
sleep "$seconds"
c1=$(cpu); t1=$(date +%s.%N)
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$ticks" -v rss="$rss" \
  'BEGIN { printf "cpu_per_s %.3f rss_mb %.1f\n", (c1 - c0) / hz / (t1 - t0), rss / 1024 }'
grep '^frames-\|^texture-bytes' "$log" | tail -n 3 || true
rm -f "$log"
