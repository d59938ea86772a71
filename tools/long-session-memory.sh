#!/bin/bash
# Resident memory of a long automatic session headless: the automatic player
# plays SESSION_SECONDS of game time (default 1800, half an hour; headless runs
# step as fast as they can, so it takes a few minutes), while the process's
# VmRSS is read from /proc every second. Prints the figure at the end and the
# peak beside the goal (the floor program's 13 MB plus 60).
# Usage: tools/long-session-memory.sh [BINARY]
set -u
BIN=${1:-build/wildmend}
SESSION=${SESSION_SECONDS:-1800}
GOAL_MB=73
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$BIN" --headless --autoplay --seconds "$SESSION" --seed 7 --data-dir "$WORK/save" >"$WORK/log" 2>&1 &
pid=$!
peak=0
last=0
while kill -0 $pid 2>/dev/null; do
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
    if [ -n "$rss" ]; then
        last=$rss
        [ "$rss" -gt "$peak" ] && peak=$rss
    fi
    sleep 1
done
wait $pid
status=$?
if [ $status -ne 0 ] || ! grep -q "Wildmend stopped after" "$WORK/log"; then
    echo "long-session-memory: the session did not run to its end (exit $status):"; tail -3 "$WORK/log"; exit 1
fi
grep "Caches at the end" "$WORK/log" | sed 's/^/  /'
awk -v l="$last" -v p="$peak" -v g=$GOAL_MB -v s="$SESSION" 'BEGIN {
    printf "resident memory after %d s of automatic play headless: %.1f MB at the end, %.1f MB at most %s (goal <= %d MB)\n",
        s, l / 1024, p / 1024, p / 1024 <= g ? "pass" : "MISS", g }'
