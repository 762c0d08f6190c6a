#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each briefly.
# Usage: scripts/fuzz.sh [seconds per target, default 60]
# Every target runs even when an earlier one fails; the script fails at the
# end when any target found a crash, a leak, a time-out or ran out of memory.
# Failing inputs are kept in build-fuzz/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
SECONDS_EACH=${1:-60}
shopt -s nullglob
targets=(fuzz/*_fuzz.cpp)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets"
  exit 0
fi
names=()
for src in "${targets[@]}"; do names+=("$(basename "$src" .cpp)"); done

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVELQ_BUILD_FUZZ=ON -DVELQ_BUILD_TESTS=OFF -DVELQ_BUILD_BENCH=OFF > /dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${names[@]}"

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
scratch_parent=build-fuzz
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch_parent=/dev/shm; fi
TMPDIR=$(mktemp -d "$scratch_parent/velq-fuzz-tmp.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

failed=()
for name in "${names[@]}"; do
  corpus="build-fuzz/corpus/$name"
  findings="build-fuzz/findings/$name"
  mkdir -p "$corpus" "$findings"
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  made="build-fuzz/seeds/$name"
  mkdir -p "$made"
  make_seeds "$name" "$made"
  seeds+=("$made")
  echo "fuzz: $name for ${SECONDS_EACH}s"
  if ! "build-fuzz/fuzz/$name" -max_total_time="$SECONDS_EACH" -max_len="$(max_len "$name")" \
    -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1 \
    "$corpus" "${seeds[@]}"; then
    failed+=("$name")
    echo "fuzz: $name FAILED; input kept in $findings/"
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failures in ${failed[*]}"
  exit 1
fi
echo "fuzz: ${#names[@]} targets ran ${SECONDS_EACH}s each without a failure"
