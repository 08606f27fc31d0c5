#!/usr/bin/env bash
# Resizes the desktop game's window under Xvfb through the phone and tablet shapes on the map (with the
# exit question open too), during a game and with the pause window open; each screenshot must have no
# black band and each scene dump its bars and foundation row inside the picture.
# Usage: run_resize.sh GAME BANDS_CHECKER OUT_DIR
set -euo pipefail
game=$1 bands=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed; skipping"; exit 77
fi
rm -rf "$out"; mkdir -p "$out"
# Window sizes in pixels: 2:3, 9:16, 9:19.5, 9:21, 3:4 and 4:3 (a tablet held across).
shapes="2x3:640:960 9x16:540:960 9x19.5:480:1040 9x21:450:1050 3x4:720:960 4x3:960:720"
script() {  # phase
  local phase=$1
  echo "wait 5"
  # The first screen of each run carries a tutorial: a tap ends its first step.
  echo "tap 360 640"
  echo "wait 1.5"
  for pass in plain window; do
    if [ "$pass" = window ]; then echo "key back"; echo "wait 1"; fi
    for s in $shapes; do
      IFS=: read -r name w h <<<"$s"
      echo "resize $w $h"
      echo "wait 1"
      echo "dump $out/$phase-$pass-$name.json"
      echo "shot $out/$phase-$pass-$name.png"
    done
  done
  echo "quit"
}
export SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
for phase in map game; do
  script "$phase" > "$out/$phase.script"
  level=(); [ "$phase" = game ] && level=(--level 1)
  rm -rf "$out/data-$phase"; mkdir -p "$out/data-$phase"
  if ! xvfb-run -a -s "-screen 0 1280x1280x24" "$game" "${level[@]}" --script "$out/$phase.script" \
      --data-dir "$out/data-$phase" >"$out/$phase.log" 2>&1; then
    echo "the game failed ($phase):"; cat "$out/$phase.log"; exit 1
  fi
done
status=0
for phase in map game; do
  for pass in plain window; do
    for s in $shapes; do
      IFS=: read -r name w h <<<"$s"
      base="$out/$phase-$pass-$name"
      "$bands" "$base.png" || status=1
      python3 "$here/check_layout.py" "$base.json" "$w" "$h" "$phase" || status=1
    done
  done
done
exit $status
