#!/usr/bin/env bash
# Runs a command under a private Xvfb server with SDL on X11 and software GL.
set -euo pipefail
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed; skipping"; exit 77
fi
export SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
exec xvfb-run -a -s "-screen 0 1024x1024x24" "$@"
