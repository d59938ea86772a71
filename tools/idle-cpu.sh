#!/bin/bash
# Idle CPU of still screens in a window: the game runs under Xvfb, a script
# leads it to each screen and lets it settle, then the process's CPU time
# (utime + stime in /proc/PID/stat) is read over IDLE_SECONDS of real time.
# Usage: tools/idle-cpu.sh [BINARY]   (IDLE_SECONDS, default 30; goal <= 3 % of a core)
# The title is measured with no script at all, so that any build can be compared.
set -u
BIN=${1:-build/wildmend}
MEASURE=${IDLE_SECONDS:-30}
SETTLE=${IDLE_SETTLE:-12}
GOAL=3
command -v Xvfb >/dev/null || { echo "idle-cpu: Xvfb is not installed" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'kill $XVFB 2>/dev/null; rm -rf "$WORK"' EXIT
DISPLAY_NUMBER=$((90 + RANDOM % 800))
Xvfb :$DISPLAY_NUMBER -screen 0 720x1280x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
sleep 1
TICKS=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

measure() { # name, script text
    local name=$1 script="$WORK/$1.txt"
    printf '%b' "$2" >"$script"
    # IDLE_SHOTS=DIR: a screenshot of each screen as measured, to see it was reached.
    [ -n "${IDLE_SHOTS:-}" ] && [ -n "$2" ] && echo "screenshot ${IDLE_SHOTS}/${1// /-}.png" >>"$script"
    local play=(--script "$script")
    [ -z "$2" ] && play=()
    DISPLAY=:$DISPLAY_NUMBER ALSOFT_DRIVERS=null "$BIN" --seed 5 --data-dir "$WORK/$1-save" "${play[@]}" \
        >"$WORK/$1.log" 2>&1 &
    local pid=$!
    sleep "$SETTLE"
    if ! kill -0 $pid 2>/dev/null; then
        echo "idle-cpu: the game ended early on $name:"; tail -3 "$WORK/$1.log"; return 1
    fi
    local before after
    before=$(cpu_ticks $pid)
    sleep "$MEASURE"
    after=$(cpu_ticks $pid)
    grep -q "Away:" "$WORK/$1.log" && echo "idle-cpu: note: the game went away (unfocused?) on $name"
    grep "Display:" "$WORK/$1.log" | head -1
    kill $pid; wait $pid 2>/dev/null
    awk -v n="$name" -v t=$((after - before)) -v hz="$TICKS" -v s="$MEASURE" -v g=$GOAL 'BEGIN {
        p = 100 * t / hz / s; printf "%-34s %6.2f %% of a core over %d s %s (goal <= %d %%)\n", n, p, s, p <= g ? "pass" : "MISS", g }'
}

echo "Idle CPU of still screens in a 540 x 960 window under Xvfb"
measure "title" ""
measure "map" "wait 2\ntap PlayButton\nwait 3\n"
measure "rescue centre" "wait 2\ntap PlayButton\nwait 3\ntap RescueCentreButton\nwait 3\n"
