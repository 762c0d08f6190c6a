#!/usr/bin/env bash
# Starts the local game server on 127.0.0.1 in the background and prints its
# base address once it listens, then its process ID on a second line:
#   scripts/local-server.sh [--build DIR] [velq_server options]
#   url=$(scripts/local-server.sh | head -1)
# Without --state it keeps its players in DIR/local-server/state.sqlite; without
# --content it serves DIR/demo-content when the build made it. Stop it with
# kill -TERM <pid>. Its messages go to DIR/local-server/server.log.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
if [[ "${1:-}" == "--build" ]]; then
  build=${2:?--build needs a folder}
  shift 2
fi
program="$build/testing/fakeserver/velq_server"
if [[ ! -x "$program" ]]; then
  echo "local-server: no $program (build the target velq_server first)" >&2
  exit 1
fi

args=("$@")
given() {
  local a
  for a in "${args[@]}"; do [[ "$a" == "$1" ]] && return 0; done
  return 1
}
run_dir="$build/local-server"
mkdir -p "$run_dir"
given --state || args+=(--state "$run_dir/state.sqlite")
if ! given --content && [[ -f "$build/demo-content/content.json" ]]; then
  args+=(--content "$build/demo-content")
fi

out=$(mktemp "$run_dir/address.XXXXXX")
trap 'rm -f "$out"' EXIT
"$program" "${args[@]}" >"$out" 2>>"$run_dir/server.log" </dev/null &
pid=$!

# The address line comes once it listens; give up after 20 s or when it ends.
for _ in $(seq 1 200); do
  if IFS= read -r address <"$out" && [[ -n "$address" ]]; then
    echo "$address"
    echo "$pid"
    exit 0
  fi
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" || true
    echo "local-server: velq_server did not start; see $run_dir/server.log" >&2
    tail -n 5 "$run_dir/server.log" >&2 || true
    exit 1
  fi
  sleep 0.1
done
kill -TERM "$pid" 2>/dev/null || true
echo "local-server: no address from velq_server within 20 s" >&2
exit 1
