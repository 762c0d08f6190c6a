#!/usr/bin/env bash
# Builds the game and runs its main job: in a window where a display exists,
# otherwise headless for a fixed number of frames, saving what it drew.
# Extra arguments go to the program (see `build/app/velq --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j "$(nproc)" --target velq fakeserver_main
ARGS=("$@")
# The game plays against a local game server unless told another address.
if [[ " $* " != *" --server "* && " $* " != *" --demo "* ]]; then
  SERVER=$(find build -name velq_server -type f -perm -u+x 2>/dev/null | head -n 1)
  [ -n "$SERVER" ] || SERVER=build/testing/fakeserver/fakeserver_main
  "$SERVER" --port 8642 > build/server.log 2>&1 &
  SERVER_PID=$!
  trap 'kill "$SERVER_PID" 2>/dev/null || true' EXIT
  sleep 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VELQ_AUDIO=null
  ARGS=(--headless "${ARGS[@]}")
fi
build/app/velq "${ARGS[@]}"
