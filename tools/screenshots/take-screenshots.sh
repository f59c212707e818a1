#!/usr/bin/env bash
# Writes headless pictures of the game's screens and dialogs, each opened as a player reaches it from a mid-game
# saved progress: the splash, the menu, the map selection, the upgrade screen, the shop, the pause, lose and win
# dialogs over a run of map 1, the free-coin dialog, the top-up rates dialog and the kit's generic dialogs.
# Installs what is missing and builds the tool first.
#
# usage: tools/screenshots/take-screenshots.sh [OUT_DIR [WIDTHxHEIGHT [NAME...]]]
#        (default: build/screenshots, 1200x720, every screen; `rungun_screenshots --list` names them)
set -euo pipefail
cd "$(dirname "$0")/../.."

out=${1:-build/screenshots}
size=${2:-1200x720}
shift $(( $# > 2 ? 2 : $# ))

bash scripts/install-deps.sh >/dev/null
cmake --preset release >/dev/null
cmake --build --preset release -j 6 --target rungun_screenshots >/dev/null
tool=./build/release/tools/screenshots/rungun_screenshots

names=("$@")
if [ ${#names[@]} -eq 0 ]; then mapfile -t names < <("$tool" --list); fi
mkdir -p "$out"
status=0
for name in "${names[@]}"; do
    picture="$out/$name-$size.png"
    if SDL_AUDIODRIVER=dummy "$tool" --size "$size" "$name" "$picture" >"$out/$name-$size.log" 2>&1; then
        echo "$picture"
    else
        echo "take-screenshots: $name failed (see $out/$name-$size.log)" >&2
        status=1
    fi
done
exit $status
