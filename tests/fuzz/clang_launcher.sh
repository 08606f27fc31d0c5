#!/usr/bin/env bash
# Stands in for the tree's compiler or linker on the reader fuzz targets: CMake hands over its own command
# line (the compiler first), which runs with clang++ instead, instrumented for libFuzzer and the sanitizers.
# Usage: clang_launcher.sh compile|link CLANGXX COMPILER ARGS...
set -euo pipefail
mode=$1 clangxx=$2
shift 3
case "$mode" in
  # The tree's warnings are g++'s; two of clang's own are off: RapidJSON's member iterators compare both
  # ways round (C++20), and the engine's two-phase init(args) deliberately stands beside Node::init().
  # Pointer-overflow reports can be suppressed (RapidJSON's own stack does arithmetic on a null pointer,
  # see tests/sanitizers/ubsan.supp); the tests run with halt_on_error, so any other one still stops.
  compile) exec "$clangxx" "$@" -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all \
                 -fsanitize-recover=pointer-overflow -fno-omit-frame-pointer \
                 -Wno-ambiguous-reversed-operator -Wno-overloaded-virtual ;;
  link) exec "$clangxx" "$@" -fsanitize=fuzzer,address,undefined ;;
  *) echo "clang_launcher.sh: unknown mode $mode" >&2; exit 2 ;;
esac
