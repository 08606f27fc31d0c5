#!/usr/bin/env bash
# Idle cost of the desktop game in a real window under one Xvfb server with software GL, next to a bare
# GL window that idles (the floor any windowed program pays here). For each case it prints the median
# (and min/max) over RUNS runs of CPU seconds per wall second and of resident memory:
#   map      the saga map as a new player first sees it (its welcome tip up), nothing touched
#   map-rest the map with its tips already seen: only the pool ripples move
#   table    a dealt card table (level 1) at rest, measured before the automatic hint (10 s)
#   dealing  the card table while its cards fly onto the table (first seconds of the level)
#   floor    bench_shell_window_floor --idle
# The game's frame report adds, per second: frames drawn, frames only ticked, full repaints, and the
# screens' worth of pixels repainted (partial redraws repaint only what changed).
# Usage: bench/idle/run_idle.sh [BUILD_DIR] [RUNS] [GAME]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build/release}
runs=${2:-3}
game=${3:-$build/host/desktop/zovavezad}
floor=$build/bench/shell/bench_shell_window_floor
export SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy ZOVAVEZAD_REPORT_FRAMES=1
measure=$here/measure_idle.sh
xvfb-run -a -s "-screen 0 1024x1024x24" bash -c "
  set -e
  median() { sort -n | awk '{ v[NR] = \$1 } END { printf \"median %.3f  (min %.3f max %.3f, n=%d)\", v[int((NR + 1) / 2)], v[1], v[NR], NR }'; }
  run_case() {
    name=\$1 warmup=\$2 seconds=\$3; shift 3
    out=\$(mktemp)
    for i in \$(seq $runs); do
      data=\$(mktemp -d)
      '$measure' \$warmup \$seconds \"\$@\" --data-dir \"\$data\" >>\"\$out\" 2>&1 || cat \"\$out\"
      rm -rf \"\$data\"
    done
    echo \"\$name: cpu-s/s \$(awk '/^cpu_per_s/ {print \$2}' \"\$out\" | median)\"
    echo \"\$name: rss MB   \$(awk '/^cpu_per_s/ {print \$4}' \"\$out\" | median)\"
    grep -v '^cpu_per_s' \"\$out\" | tail -n 2 | sed \"s/^/\$name: last run: /\" || true
    rm -f \"\$out\"
  }
  run_case map 10 10 '$game'
  run_case map-rest 10 10 '$game' --tutorials-shown
  run_case table 5 5 '$game' --level 1
  run_case dealing 1.2 1.5 '$game' --level 1
  run_case floor 2 10 '$floor' --idle
"
