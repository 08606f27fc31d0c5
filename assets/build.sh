#!/usr/bin/env bash
# Regenerates every generated file under res/ from the sources in assets/ (deterministic: the same sources
# and tool versions give the same bytes). Needs the asset tools: scripts/install-deps.sh assets
# Usage: assets/build.sh [--only font pictures sounds maps contact catalogue] [--jobs N]
set -euo pipefail
cd "$(dirname "$0")/.."
exec /usr/bin/python3 assets/tools/build.py "$@"
