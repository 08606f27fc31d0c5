#!/usr/bin/env bash
# Starts the built game from build dir $1; extra arguments go to the game.
set -euo pipefail
bin="$1/host/desktop/zovavezad"; shift
if [ ! -x "$bin" ]; then
  echo "The desktop game is not built yet." >&2; exit 1
fi
exec "$bin" "$@"
