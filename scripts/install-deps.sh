#!/usr/bin/env bash
# Installs the Debian packages the project needs. Idempotent: apt-get runs only when a package is missing.
# Usage: scripts/install-deps.sh [SET ...]   (default: every set in scripts/deps/ except "assets")
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sets=("$@")
if [ ${#sets[@]} -eq 0 ]; then
  for f in "$here"/deps/*.txt; do
    n=$(basename "$f" .txt); [ "$n" = assets ] || sets+=("$n")
  done
fi
want=()
for s in "${sets[@]}"; do
  f="$here/deps/$s.txt"
  [ -f "$f" ] || { echo "install-deps: no package set '$s'" >&2; exit 2; }
  while read -r p; do
    p=${p%%#*}; p=$(echo "$p" | xargs)
    [ -n "$p" ] && want+=("$p")
  done < "$f"
done
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "install-deps: installing ${missing[*]}"
sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
