#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) over our sources in the compile
# database and prints the warnings with a count per check. Never fails the
# build: the exit status is 0 whatever it finds.
# Usage: scripts/tidy.sh [build folder, default build-tidy] [path regex]
set -uo pipefail
cd "$(dirname "$0")/.."

BUILD=${1:-build-tidy}
FILTER=${2:-'/(engine|game|app|testing|tools|bench|fuzz)/'}
TIDY=${CLANG_TIDY:-}
if [ -z "$TIDY" ]; then
  for c in clang-tidy-14 clang-tidy; do
    if command -v "$c" > /dev/null; then TIDY=$c; break; fi
  done
fi
if [ -z "$TIDY" ]; then
  echo "tidy: clang-tidy not found"
  exit 0
fi

if [ ! -f "$BUILD/compile_commands.json" ]; then
  # Only the compile database is needed, not a build.
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -DVELQ_BUILD_BENCH=OFF > /dev/null || { echo "tidy: cmake failed"; exit 0; }
fi

mapfile -t files < <(python3 - "$BUILD/compile_commands.json" "$FILTER" <<'PY'
import json, re, sys
pattern = re.compile(sys.argv[2])
seen = set()
for entry in json.load(open(sys.argv[1])):
    f = entry["file"]
    if pattern.search(f) and f not in seen:
        seen.add(f)
        print(f)
PY
)
echo "tidy: ${#files[@]} files"
JOBS=${TIDY_JOBS:-6}
log=$(mktemp)
printf '%s\0' "${files[@]}" | xargs -0 -n 4 -P "$JOBS" "$TIDY" -p "$BUILD" --quiet \
  --header-filter='^'"$PWD"'/(engine|game|app|testing|tools|bench|fuzz)/' > "$log" 2> /dev/null
# A header is reported once however many files include it.
grep -E '^[^ ].*: warning: ' "$log" | sort -u | tee "$log.warnings"
echo "tidy: $(wc -l < "$log.warnings") warnings"
grep -oE '\[[a-z0-9.,-]+\]$' "$log.warnings" | sort | uniq -c | sort -rn
rm -f "$log" "$log.warnings"
exit 0
