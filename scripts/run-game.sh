#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it in a desktop window.
# Extra arguments go to the launcher (for example --headless --frames 120 --screenshot out.png).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target game_desktop
exec ./build/release/app/game_desktop "$@"
