#!/usr/bin/env bash
# Builds the fuzz targets (clang, ASan+UBSan) and runs each for a bounded time from seeds: the test fixtures,
# the generated packs and the inputs kept under fuzz/corpus/<target>/. Fails when any target finds a crash;
# the crashing input is left in build/fuzz/runs/<target>/ (turn it into a fixture of the normal tests).
# Usage: fuzz/run-fuzzers.sh [seconds per target, default 30]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target rungun_fuzzers game_assets >/dev/null
bin=build/fuzz/fuzz
assets=build/fuzz/assets
runs=build/fuzz/runs
rm -rf "$runs"

seed() {
    local target="$1"; shift
    mkdir -p "$runs/$target/corpus"
    for f in "$@" fuzz/corpus/"$target"/*; do
        if [ -f "$f" ]; then cp "$f" "$runs/$target/corpus/$(basename "$(dirname "$f")")_$(basename "$f")"; fi
    done
}
seed fuzz_tmx tests/engine/tmx/fixtures/*.tmx Resources/conf/*.tmx
# The smallest pictures of the game keep the runs fast; the pack's stored pictures are seeds too.
seed fuzz_image $(find "$assets" -name '*.png' -size -8k | sort | head -20) $(find "$assets" -name '*.jpg' | sort | head -5)
seed fuzz_string_pack "$assets"/datar/dats126723.dat "$assets"/datar/datsvn126723.dat
seed fuzz_image_pack "$assets"/datar/dat1534689.dat
seed fuzz_sound_pack "$assets"/datar/dat246s1.dat
seed fuzz_remote_config

pids=()
for target in fuzz_tmx fuzz_image fuzz_string_pack fuzz_image_pack fuzz_sound_pack fuzz_remote_config; do
    "$bin/$target" "$runs/$target/corpus" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
        -max_len=262144 -artifact_prefix="$runs/$target/" -print_final_stats=1 >"$runs/$target/log" 2>&1 &
    pids+=("$!:$target")
done
failed=0
for entry in "${pids[@]}"; do
    pid="${entry%%:*}"; target="${entry#*:}"
    if wait "$pid"; then
        echo "fuzz: $target: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$runs/$target/log" | awk '{print $2}') runs, no crash"
    else
        echo "fuzz: $target FOUND A CRASH (log and input in $runs/$target/):"
        grep -E "ERROR|SUMMARY|Test unit written" "$runs/$target/log" | head -5
        failed=1
    fi
done
exit "$failed"
