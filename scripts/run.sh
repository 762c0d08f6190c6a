#!/usr/bin/env bash
# Builds the game and runs its main job: in a window where a display exists,
# otherwise headless for a fixed number of frames, saving what it drew.
# Extra arguments go to the program (see `build/app/velq --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j "$(nproc)" --target velq velq_server velq_demo_content
ARGS=("$@")
# The game plays against the local game server (its players kept in
# build/local-server/state.sqlite, so a second run continues) unless told
# another address. The game's own data lies beside that state, so the token it
# keeps is always one the server knows.
if [[ " $* " != *" --server "* && " $* " != *" --demo "* ]]; then
  mapfile -t SERVER < <(bash scripts/local-server.sh --build build)
  trap 'kill -TERM "${SERVER[1]}" 2>/dev/null || true' EXIT
  ARGS=(--server "${SERVER[0]}" "${ARGS[@]}")
  [[ " $* " == *" --data "* ]] || ARGS=(--data build/local-server/game-data "${ARGS[@]}")
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VELQ_AUDIO=null
  ARGS=(--headless "${ARGS[@]}")
fi
build/app/velq "${ARGS[@]}"
