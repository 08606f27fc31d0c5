#!/usr/bin/env bash
# Median time from starting the desktop game to its first frame, in a real window under one Xvfb
# server (software GL), next to the same figure for a bare SDL window with a GL context (the floor
# any windowed program pays here). Usage: bench/shell/run_startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build/release}
runs=${2:-21}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
timer="$build/bench/shell/bench_shell_startup"
xvfb-run -a -s "-screen 0 1024x1024x24" bash -c "
  echo 'game:';  '$timer' $runs '$build/host/desktop/zovavezad' --script '$here/first_frame.txt' --data-dir '$data'
  echo 'bare window:'; '$timer' $runs '$build/bench/shell/bench_shell_window_floor'"
