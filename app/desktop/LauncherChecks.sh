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
