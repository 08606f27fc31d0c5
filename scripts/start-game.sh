#!/usr/bin/env bash
# Starts the built desktop game from build dir $1 in a window; extra arguments go to the game
# (--headless, --script FILE, --level N, --data-dir DIR; see --help).
set -euo pipefail
build="$1"; shift
bin="$build/host/desktop/zovavezad"
if [ ! -x "$bin" ]; then
  echo "The desktop game is not built yet ($bin is missing)." >&2; exit 1
fi
headless=0 data_dir=
prev=
for a in "$@"; do
  [ "$a" = "--headless" ] && headless=1
  [ "$prev" = "--data-dir" ] && data_dir=$a
  prev=$a
done
if [ $headless -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: start ./play from a desktop session, or run it with --headless." >&2
  exit 1
fi
# The local devserver, when built, serves the game's three services and content on loopback.
# Its state lives in the game's data directory (--data-dir, else where the game keeps its data).
state="${data_dir:-${ZOVAVEZAD_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/zovavezad}}/devserver"
repo=$(cd "$(dirname "$0")/.." && pwd)
if [ -x "$build/tools/devserver/zovavezad-devserver" ]; then
  if env_lines=$("$repo/scripts/devserver.sh" start "$build" "$state"); then
    eval "$env_lines"
    trap '"$repo/scripts/devserver.sh" stop "$state"' EXIT
    echo "Local devserver running; the game talks to it on loopback."
  else
    echo "The devserver did not start; playing offline." >&2
  fi
fi
"$bin" "$@"
