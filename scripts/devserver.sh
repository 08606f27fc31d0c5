#!/usr/bin/env bash
# Runs the local devserver for the desktop game.
#   scripts/devserver.sh start BUILD_DIR STATE_DIR [--json] [--content DIR]
#       Starts it in the background on free loopback ports (state and content under STATE_DIR/devserver),
#       waits until it listens, then prints the settings that point the game at it: shell lines
#       "export ZOVAVEZAD_...=..." (eval them), or with --json the content of a settings.json.
#       --content DIR publishes DIR as it is instead (keys are paths relative to it); a file changed
#       there is in the next catalogue the game reads (scripts/build_catalogue.py DIR shows it).
#   scripts/devserver.sh stop STATE_DIR
#       Stops the devserver started for STATE_DIR.
# The content server offers the packaged configuration, text and level files, so the game's content
# check finds them current. The game also runs without the devserver.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

usage() { sed -n '2,13p' "$0" >&2; exit 2; }

stop_server() {
  local dir="$1/devserver" pid
  [ -f "$dir/pid" ] || return 0
  pid=$(cat "$dir/pid")
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -f "$dir/pid"
}

start_server() {
  local build="$1" state="$2" format="$3" published="${4:-}"
  local bin="$build/tools/devserver/zovavezad-devserver"
  [ -x "$bin" ] || { echo "devserver.sh: $bin is not built" >&2; exit 1; }
  local dir="$state/devserver"
  mkdir -p "$dir/content"
  stop_server "$state"
  local content_dir="$dir/content"
  if [ -n "$published" ]; then
    [ -d "$published" ] || { echo "devserver.sh: $published is not a folder" >&2; exit 1; }
    content_dir=$(cd "$published" && pwd)
  fi
  # The files the game streams, with their packaged times so If-Modified-Since stays meaningful.
  [ -n "$published" ] || for f in config/normalconfig.json config/activityconfig.json data/game_text_en.json; do
    if [ -f "$repo/res/$f" ]; then mkdir -p "$dir/content/$(dirname "$f")"; cp -p "$repo/res/$f" "$dir/content/$f"; fi
  done
  if [ -z "$published" ] && compgen -G "$repo/res/level/level*.json" >/dev/null; then
    mkdir -p "$dir/content/level"; cp -p "$repo"/res/level/level*.json "$dir/content/level/"
  fi
  : > "$dir/log"
  nohup "$bin" --data-dir "$dir/data" --content-dir "$content_dir" \
    --game-port 0 --signon-port 0 --pay-port 0 --content-port 0 >"$dir/log" 2>&1 </dev/null &
  echo $! > "$dir/pid"
  for _ in $(seq 100); do
    grep -qx ready "$dir/log" && break
    kill -0 "$(cat "$dir/pid")" 2>/dev/null || { cat "$dir/log" >&2; echo "devserver.sh: the devserver stopped" >&2; exit 1; }
    sleep 0.05
  done
  grep -qx ready "$dir/log" || { echo "devserver.sh: the devserver did not become ready" >&2; exit 1; }
  # Hosts only: the game adds each service's own path.
  host_of() { grep "^listening $1 " "$dir/log" | awk '{print $3}' | sed -E 's#^(http://[^/]+).*#\1#'; }
  local game signon pay content
  game=$(host_of game); signon=$(host_of signon); pay=$(host_of pay); content=$(host_of content)
  if [ "$format" = json ]; then
    printf '{\n  "game_server_url": "%s",\n  "signon_server_url": "%s",\n  "pay_server_url": "%s",\n  "content_host": "%s",\n  "install_url": "%s"\n}\n' \
      "$game" "$signon" "$pay" "$content" "$content"
  else
    echo "export ZOVAVEZAD_GAME_URL=$game"
    echo "export ZOVAVEZAD_SIGNON_URL=$signon"
    echo "export ZOVAVEZAD_PAY_URL=$pay"
    echo "export ZOVAVEZAD_CONTENT_HOST=$content"
    echo "export ZOVAVEZAD_INSTALL_URL=$content"
  fi
}

case "${1:-}" in
  start)
    [ $# -ge 3 ] || usage
    build_dir=$2 state_dir=$3 fmt=env published=
    shift 3
    while [ $# -gt 0 ]; do
      case "$1" in
        --json) fmt=json ;;
        --content) [ $# -ge 2 ] || usage; published=$2; shift ;;
        *) usage ;;
      esac
      shift
    done
    start_server "$build_dir" "$state_dir" "$fmt" "$published" ;;
  stop) [ $# -ge 2 ] || usage; stop_server "$2" ;;
  *) usage ;;
esac
