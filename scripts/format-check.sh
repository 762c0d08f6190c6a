#!/usr/bin/env bash
# Checks that every C++ source follows .clang-format; exits non-zero and names
# the files that do not. Usage: scripts/format-check.sh [--fix] [files...]
# With --fix the files are reformatted in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."

CLANG_FORMAT=${CLANG_FORMAT:-}
if [ -z "$CLANG_FORMAT" ]; then
  for c in clang-format-14 clang-format; do
    if command -v "$c" > /dev/null; then CLANG_FORMAT=$c; break; fi
  done
fi
if [ -z "$CLANG_FORMAT" ]; then
  echo "format-check: clang-format not found" >&2
  exit 2
fi

FIX=0
if [ "${1:-}" = "--fix" ]; then
  FIX=1
  shift
fi

files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  mapfile -t files < <(find engine game app testing tests tools bench fuzz \
    -type f \( -name '*.h' -o -name '*.cpp' \) 2> /dev/null | sort)
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "format-check: no files"
  exit 0
fi

if [ "$FIX" = 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P 4 "$CLANG_FORMAT" -i --style=file
  echo "format-check: reformatted ${#files[@]} files"
  exit 0
fi

# One clang-format per file, in batches side by side; each prints the name
# of a file that is not formatted.
check_some() {
  local f
  for f in "$@"; do
    "$CLANG_FORMAT" --dry-run --Werror --style=file "$f" > /dev/null 2>&1 || echo "$f"
  done
}
export -f check_some
export CLANG_FORMAT
mapfile -t bad < <(printf '%s\0' "${files[@]}" |
  xargs -0 -n 40 -P "$(nproc)" bash -c 'check_some "$@"' _ | sort)
if [ ${#bad[@]} -ne 0 ]; then
  printf 'not formatted: %s\n' "${bad[@]}"
  echo "format-check: ${#bad[@]} of ${#files[@]} files need formatting (scripts/format-check.sh --fix)"
  exit 1
fi
echo "format-check: ${#files[@]} files formatted"
