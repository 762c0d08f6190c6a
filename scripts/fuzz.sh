#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each briefly.
# Usage: scripts/fuzz.sh [seconds per target, default 60]
# Every target runs even when an earlier one fails; the script fails at the
# end when any target found a crash, a leak, a time-out or ran out of memory.
# Failing inputs are kept in build-asan/findings/<target>/ and each target's
# output in build-asan/fuzz-logs/<target>.log. The targets run side by side
# and share the sanitizer tests' clang build (scripts/asan-build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
SECONDS_EACH=${1:-60}
# VELQ_JOBS limits the parallel build and fuzz jobs (default: every core).
JOBS=${VELQ_JOBS:-$(nproc)}
shopt -s nullglob
targets=(fuzz/*_fuzz.cpp)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets"
  exit 0
fi
names=()
for src in "${targets[@]}"; do names+=("$(basename "$src" .cpp)"); done

source scripts/asan-build.sh
configure_asan_build
OUT=$ASAN_BUILD
cmake --build "$OUT" -j "$JOBS" --target "${names[@]}"

# Binary seeds (a settings store, archives) are made here rather than kept
# in the tree; without python3 those targets start from the text seeds only.
make_seeds() {
  local name=$1 dir=$2
  command -v python3 > /dev/null || return 0
  case $name in
    prefs_fuzz) make_prefs_seed "$dir" ;;
    archive_fuzz) make_archive_seeds "$dir" ;;
  esac
}

# A small page size keeps the store under the length limit.
make_prefs_seed() {
  python3 - "$1/store.sqlite" <<'PY'
import os, sqlite3, sys
path = sys.argv[1]
if os.path.exists(path):
    os.remove(path)
db = sqlite3.connect(path)
db.execute("PRAGMA page_size=512")
db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)")
db.executemany("INSERT INTO prefs VALUES (?, ?, ?)", [
    ("velq_select_chara_number", 0, 3), ("velq_bgm_volume", 1, 0.25),
    ("velq_user_token", 2, "abc"), ("k", 2, 7)])
db.commit()
db.close()
PY
}

make_archive_seeds() {
  python3 - "$1" <<'PY'
import sys, zipfile
folder = sys.argv[1]
for name, method in (("stored.zip", zipfile.ZIP_STORED), ("deflated.zip", zipfile.ZIP_DEFLATED)):
    with zipfile.ZipFile(folder + "/" + name, "w", method) as z:
        z.writestr("bg/bg001.txt", "hello " * 20)
        z.writestr("AssetBundleList.json", '{"list":[{"fileName":"bg_a","category":"bg"}]}')
        z.writestr("folder/", "")
PY
}

max_len() {
  case $1 in
    prefs_fuzz) echo 16384 ;;
    *) echo 4096 ;;
  esac
}

# The targets write store and archive files for every input: in memory
# where the machine offers it, so that the disk's syncs do not set the pace.
# A target stopped by a crash cannot clean up; the folder goes at the end.
scratch_parent=$OUT
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch_parent=/dev/shm; fi
TMPDIR=$(mktemp -d "$scratch_parent/velq-fuzz-tmp.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

# One target: its corpus, its seeds, its findings and its log.
run_target() {
  local name=$1
  local corpus="$OUT/corpus/$name" findings="$OUT/findings/$name" made="$OUT/seeds/$name"
  local log="$OUT/fuzz-logs/$name.log"
  mkdir -p "$corpus" "$findings" "$made"
  local seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  make_seeds "$name" "$made"
  seeds+=("$made")
  if ! "$OUT/fuzz/$name" -max_total_time="$SECONDS_EACH" -max_len="$(max_len "$name")" \
    -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1 \
    "$corpus" "${seeds[@]}" > "$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz: $name FAILED; input kept in $findings/, output in $log"
    return 1
  fi
  echo "fuzz: $name ran $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') inputs"
}

# At most one target per core; each is one process.
echo "fuzz: ${#names[@]} targets for ${SECONDS_EACH}s each"
mkdir -p "$OUT/fuzz-logs"
rm -f "$OUT"/fuzz-logs/*.rc
running=0
for name in "${names[@]}"; do
  if [ "$running" -ge "$JOBS" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  (
    rc=0
    run_target "$name" > "$OUT/fuzz-logs/$name.result" 2>&1 || rc=$?
    echo "$rc" > "$OUT/fuzz-logs/$name.rc"
  ) &
  running=$((running + 1))
done
wait
failed=()
for name in "${names[@]}"; do
  cat "$OUT/fuzz-logs/$name.result"
  [ "$(cat "$OUT/fuzz-logs/$name.rc" 2> /dev/null)" = 0 ] || failed+=("$name")
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failures in ${failed[*]}"
  exit 1
fi
echo "fuzz: ${#names[@]} targets ran ${SECONDS_EACH}s each without a failure"
