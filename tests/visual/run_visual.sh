#!/usr/bin/env bash
# Starts the desktop game in a real window under Xvfb, waits for the play scene, takes a screenshot
# and checks it. Usage: run_visual.sh GAME CHECKER OUT_DIR
set -euo pipefail
game=$1 checker=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed; skipping"; exit 77
fi
rm -rf "$out"; mkdir -p "$out/data"
sed "s|@OUT@|$out|g" "$here/play_scene.txt" > "$out/play_scene.script"
# Software GL keeps the result the same on every machine; SDL must use X11 under Xvfb.
export SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
# The script is named relative to the working directory, as a player would type it.
if ! (cd "$out" && xvfb-run -a -s "-screen 0 1024x1024x24" \
    "$game" --level 1 --script play_scene.script --data-dir data >"$out/game.log" 2>&1); then
  echo "the game failed:"; cat "$out/game.log"; exit 1
fi
grep -q '"type": *"GamePlayScene"' "$out/play_scene.json" || {
  echo "the play scene was not running:"; head -c 2000 "$out/play_scene.json"; exit 1; }
"$checker" "$out/play_scene.png" "$root/res/bg/BG_image.png"
