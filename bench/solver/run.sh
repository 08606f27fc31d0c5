#!/usr/bin/env bash
# Builds the solver benchmark (release) and prints its figures. Extra arguments go to bench_solver,
# e.g. bench/solver/run.sh --deals 100 for a quick look.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build/bench-solver"
cmake -S "$root/bench/solver" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j 2 >/dev/null
exec "$build/bench_solver" "$@"
