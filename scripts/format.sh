#!/usr/bin/env bash
# Formats every tracked C++ source and header with clang-format 14 and the repository's .clang-format.
# Usage: scripts/format.sh            rewrite the files in place
#        scripts/format.sh --check    change nothing; list the files that are not formatted and exit 1
# FORMAT_JOBS sets how many clang-format processes run at once (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

mode=fix
case "${1:-}" in
  "") ;;
  --check) mode=check ;;
  -h|--help) sed -n '2,5s/^# \{0,1\}//p' "$0"; exit 0 ;;
  *) echo "format.sh: unknown option '$1' (use --check or nothing)" >&2; exit 2 ;;
esac

# Other clang-format releases lay the same code out differently, so only 14 is accepted.
cf=""
for c in clang-format-14 clang-format; do
  if command -v "$c" >/dev/null 2>&1 && "$c" --version | grep -Eq 'version 14\.'; then
    cf=$(command -v "$c"); break
  fi
done
if [ -z "$cf" ]; then
  echo "format.sh: clang-format 14 not found; install it with scripts/install-deps.sh style" >&2
  exit 2
fi

# Hand-written C++ only: sources, headers and configure templates of headers. Third-party code kept in
# the tree would be listed in `exclude` (none today); generated files live in build/ and are not tracked.
exclude='^(build|third_party|vendor)/'
mapfile -d '' files < <(git ls-files -z -- '*.h' '*.hpp' '*.hh' '*.cpp' '*.cc' '*.cxx' '*.h.in' |
                         grep -zEv "$exclude" || true)
if [ ${#files[@]} -eq 0 ]; then
  echo "format.sh: no C++ files found" >&2
  exit 2
fi
jobs=${FORMAT_JOBS:-$(nproc)}
style="--style=file:$root/.clang-format"

if [ "$mode" = fix ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -n 16 "$cf" "$style" -i
  exit 0
fi

# Check: each worker prints the files whose formatted text differs; a clang-format failure is an error,
# not a file to fix.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -n 16 bash -c '
  cf=$1 style=$2 tmp=$3; shift 3; rc=0
  out=$(mktemp "$tmp/out.XXXXXX")
  for f; do
    if ! "$cf" "$style" -- "$f" >"$out"; then
      echo "format.sh: clang-format failed on $f" >&2; rc=1
    elif ! cmp -s "$out" "$f"; then
      printf "%s\n" "$f"
    fi
  done
  rm -f "$out"
  exit $rc' format-check "$cf" "$style" "$tmp" >"$tmp/changed" || status=$?
if [ "$status" -ne 0 ]; then
  echo "format.sh: clang-format could not read every file (see above)" >&2
  exit 2
fi
if [ -s "$tmp/changed" ]; then
  n=$(wc -l <"$tmp/changed")
  echo "format.sh: $n of ${#files[@]} C++ files are not formatted:" >&2
  LC_ALL=C sort "$tmp/changed" | sed 's/^/  /' >&2
  echo "Run scripts/format.sh to fix them, then commit the result." >&2
  exit 1
fi
echo "format.sh: all ${#files[@]} C++ files are formatted"
