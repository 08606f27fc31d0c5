#!/usr/bin/env bash
# The sanitizer stage of CI: builds the asan preset (address and undefined-behaviour sanitizers) with only
# the programs the unit, scene, net and visual tests run, and runs those tests; any finding fails the run.
# Usage: tests/sanitizers/run.sh [JOBS [CTEST ARGUMENTS...]]
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${1:-$(nproc)}
[ $# -gt 0 ] && shift
cmake --preset asan >/dev/null
pattern='^(unit|scene|net|visual)_'
# Left to the normal tree, for the CI budget on two cores: the solver's search (pure arithmetic on fixed
# arrays, two minutes under the sanitizers) and the kill-and-restart test (it proves what a SIGKILL leaves
# on disk, which the sanitizers do not see; three minutes there).
exclude='^(unit_solver|net_crash)$'
# The programs are the targets a test is named after or its command names (the devserver and the game
# come with the net tests as their dependencies).
known=$(cmake --build build/asan --target help | sed -n 's/^\([A-Za-z0-9_.+-]*\): .*/\1/p')
targets=$(ctest --test-dir build/asan --show-only=json-v1 -R "$pattern" -E "$exclude" | python3 -c '
import json, os, sys
known = set(sys.argv[1].split())
names = set()
for test in json.load(sys.stdin)["tests"]:
    names.add(test["name"])
    names.update(os.path.basename(word) for word in test.get("command", []))
print(" ".join(sorted(names & known)))' "$known")
[ -n "$targets" ] || { echo "sanitizers: no tests found" >&2; exit 1; }
# shellcheck disable=SC2086
cmake --build --preset asan -j "$jobs" --target $targets
ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 900 -R "$pattern" -E "$exclude" "$@"
