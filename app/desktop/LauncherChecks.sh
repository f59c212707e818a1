#!/usr/bin/env bash
# Checks of the launcher's refusals and its clean end on signals. Usage: LauncherChecks.sh <game_desktop> <tmp dir>
set -uo pipefail
launcher="$1"
tmp="$2"
rm -rf "$tmp" && mkdir -p "$tmp"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Each refusal: exit code not 0, exactly one line on stderr holding the expected text, nothing run.
refuse() {
    local expected="$1"; shift
    "$launcher" "$@" >"$tmp/out" 2>"$tmp/err"
    local rc=$?
    [ "$rc" -ne 0 ] || fail "'$*' exited 0"
    grep -q -- "$expected" "$tmp/err" || fail "'$*' did not say '$expected': $(cat "$tmp/err")"
    [ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "'$*' wrote more than one error line: $(cat "$tmp/err")"
    ! grep -q "frames," "$tmp/out" || fail "'$*' ran frames"
}
run=(--headless --no-java)
refuse "bad frame count '99999999999'" "${run[@]}" --frames 99999999999 --writable "$tmp/w"
refuse "bad frame count '18446744073709551617'" "${run[@]}" --frames 18446744073709551617 --writable "$tmp/w"
refuse "bad frame count '-5'" "${run[@]}" --frames -5 --writable "$tmp/w"
refuse "bad frame count ' 5'" "${run[@]}" --frames " 5" --writable "$tmp/w"
refuse "not an empty name" "${run[@]}" --frames 1 --writable ""
# /proc exists, and not even root can create a file in it.
refuse "the writable directory '/proc/' takes no writes" "${run[@]}" --frames 1 --writable /proc
refuse "the assets folder '$tmp/no-assets/' does not exist" "${run[@]}" --frames 1 --writable "$tmp/w" \
    --assets "$tmp/no-assets"
refuse "bad size '8193x720' (expected WxH, each side 1..8192)" "${run[@]}" --frames 1 --writable "$tmp/w" \
    --size 8193x720 --screenshot "$tmp/big.png"
refuse "bad size '1200x0'" "${run[@]}" --frames 1 --writable "$tmp/w" --size 1200x0
refuse "bad size '+1200x720'" "${run[@]}" --frames 1 --writable "$tmp/w" --size +1200x720
# A scripted run's map is one of the six; its number is written plainly.
for map in 0 7 1000 "" " 5" "+5" "1.0"; do
    refuse "bad map '$map' (a map number 1..6)" "${run[@]}" --frames 1 --writable "$tmp/w" --map "$map"
done
refuse "bad seed ''" "${run[@]}" --frames 1 --writable "$tmp/w" --map 1 --seed ""
refuse "bad seed '4294967296'" "${run[@]}" --frames 1 --writable "$tmp/w" --map 1 --seed 4294967296
# A folder is no script (it would read as an empty one); an empty name is no file.
refuse "cannot read '$tmp': it is a directory" "${run[@]}" --frames 1 --writable "$tmp/w" --map 1 --script "$tmp"
refuse "--script needs a file, not an empty name" "${run[@]}" --frames 1 --writable "$tmp/w" --map 1 --script ""
# Script and seed alone would be ignored and the game played as usual.
echo "0 press right" >"$tmp/right.script"
refuse "--script is for a --map run" "${run[@]}" --frames 1 --writable "$tmp/w" --script "$tmp/right.script"
refuse "--seed is for a --map run" "${run[@]}" --frames 1 --writable "$tmp/w" --seed 5

# A JVM option the JVM refuses ends the launch before the game starts (the JVM says why on its own lines),
# rather than a run without Java. HotSpot keeps its own signal handlers, as in the launcher's JVM test.
for option in -Xbogus -XX:+NoSuchFlag; do
    ASAN_OPTIONS="handle_segv=0:allow_user_segv_handler=1:detect_leaks=0" \
        "$launcher" --headless --frames 1 --writable "$tmp/jvm" --jvm-option "$option" >"$tmp/out" 2>"$tmp/err"
    rc=$?
    [ "$rc" -ne 0 ] || fail "--jvm-option $option exited 0"
    grep -q "the JVM did not start with the given --jvm-option" "$tmp/err" ||
        fail "--jvm-option $option did not say the JVM did not start: $(tail -3 "$tmp/err")"
    ! grep -q "frames," "$tmp/out" || fail "--jvm-option $option ran frames"
    [ ! -e "$tmp/jvm/UserDefault.sqlite" ] || fail "--jvm-option $option started the game (its store exists)"
done

# An unbounded headless run is paced to 60 frames a second and ends cleanly on SIGTERM or SIGINT, with the
# store's log moved into its main file.
stop_after() {
    local signal="$1" seconds="$2" dir="$tmp/$1"; shift 2
    "$launcher" "${run[@]}" --writable "$dir" "$@" >"$tmp/out" 2>"$tmp/err" &
    local pid=$!
    # Signalled only once the game runs (its store exists): a signal before main() would meet the shell's
    # ignored SIGINT of background jobs, not the launcher's handler.
    local waited=0
    while [ ! -s "$dir/UserDefault.sqlite" ] && [ "$waited" -lt 1200 ]; do sleep 0.05; waited=$((waited + 1)); done
    sleep "$seconds"
    kill -s "$signal" "$pid"
    waited=0
    while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt 600 ]; do sleep 0.05; waited=$((waited + 1)); done
    if kill -0 "$pid" 2>/dev/null; then
        fail "SIG$signal did not end the run within 30 s"
        kill -s KILL "$pid"
    fi
    wait "$pid"
    local rc=$?
    [ "$rc" -eq 0 ] || fail "the run ended by SIG$signal exited $rc: $(tail -3 "$tmp/err")"
    grep -q "stopped by SIG$signal" "$tmp/out" || fail "no clean stop on SIG$signal: $(cat "$tmp/out")"
    [ -s "$dir/UserDefault.sqlite" ] || fail "no store after SIG$signal"
    [ ! -s "$dir/UserDefault.sqlite-wal" ] || fail "the store's log was left unmerged after SIG$signal"
    frames=$(sed -n 's/^game_desktop: \([0-9]*\) frames.*/\1/p' "$tmp/out")
}
stop_after TERM 3
[ -n "$frames" ] && [ "$frames" -le 240 ] || fail "3 s of a paced run ran '$frames' frames (more than 60 a second)"
stop_after INT 1 --fast
[ -n "$frames" ] && [ "$frames" -ge 1 ] || fail "the --fast run ran no frames"

[ "$failures" -eq 0 ] && echo "launcher checks passed"
exit "$failures"
