#!/usr/bin/env bash
# Random touches on the AddressSanitizer/UBSan build: TOUCHES in all, split over
# JOBS seeded processes run side by side (under nice), then one report: touches,
# touches per second, the screens reached, and every crash or sanitizer report.
# Exits non-zero when any process crashed, a sanitizer spoke, or fewer touches
# were played than asked. Allocation stacks are kept 5 deep and the freed-memory
# quarantine at 128 MB, so a dozen sanitizer processes fit side by side.
#   tools/soak.sh [TOUCHES] [JOBS]     (defaults 1000000 and 12; SEED_BASE=1)
set -uo pipefail
cd "$(dirname "$0")/.."

touches=${1:-1000000}
jobs=${2:-12}
seed_base=${SEED_BASE:-1}
binary=${SOAK_BINARY:-build-asan/wildmend}
if [ ! -x "$binary" ]; then
  echo "soak: $binary is missing; build it with 'make test-asan' or 'cmake --build --preset asan'" >&2
  exit 1
fi

work=$(mktemp -d /tmp/wildmend-soak.XXXXXX)
echo "soak: $touches touches in $jobs processes (seeds $seed_base..$((seed_base + jobs - 1))), logs in $work"
start=$(date +%s.%N)
pids=()
for ((i = 0; i < jobs; i++)); do
  share=$((touches / jobs + (i < touches % jobs ? 1 : 0)))
  seed=$((seed_base + i))
  mkdir -p "$work/save$i"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
    ASAN_OPTIONS=detect_leaks=1:malloc_context_size=5:quarantine_size_mb=128 UBSAN_OPTIONS=print_stacktrace=1 \
    nice -n 10 "$binary" --headless --monkey "$share" --seed "$seed" --data-dir "$work/save$i" \
    >"$work/run$i.log" 2>&1 &
  pids+=($!)
done

failed=0
for ((i = 0; i < jobs; i++)); do
  wait "${pids[$i]}"
  code=$?
  echo "$code" >"$work/run$i.code"
  [ "$code" -ne 0 ] && failed=1
done
end=$(date +%s.%N)

# Sums the summary lines: "Monkey summary: touches N, touches per second R, screens reached K of 7 (title N, ...)"
wall=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
cat "$work"/run*.log | awk -v wall="$wall" -v jobs="$jobs" -v asked="$touches" '
  /^Monkey summary: / {
    line = $0
    sub(/^Monkey summary: touches /, "", line)
    split(line, head, ",")
    total += head[1] + 0
    done += 1
    inside = line
    sub(/^[^(]*\(/, "", inside)
    sub(/\).*$/, "", inside)
    n = split(inside, parts, ", ")
    for (i = 1; i <= n; i++) {
      count = parts[i]; sub(/^.* /, "", count)
      name = parts[i]; sub(/ [0-9]+$/, "", name)
      if (!(name in seen)) { order[++names] = name; seen[name] = 1 }
      reached[name] += count
    }
  }
  END {
    printf "soak: %d of %d processes finished; touches %d in %.0f s wall, touches per second %.1f\n", done, jobs, total, wall, (wall > 0 ? total / wall : 0)
    reachedCount = 0; list = ""
    for (i = 1; i <= names; i++) {
      name = order[i]
      if (reached[name] > 0) reachedCount++
      list = list (i > 1 ? ", " : "") name " " reached[name]
    }
    printf "soak: screens reached %d of %d (%s)\n", reachedCount, names, list
    if (total < asked) { printf "soak: only %d of %d touches were played: a run ended early\n", total, asked; exit 1 }
  }' || failed=1

reports=$(grep -l -E "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Undefined|Leak)Sanitizer" "$work"/run*.log 2>/dev/null)
for ((i = 0; i < jobs; i++)); do
  code=$(cat "$work/run$i.code")
  if [ "$code" -ne 0 ]; then
    echo "soak: process $i (seed $((seed_base + i))) exited with $code; the end of its log:"
    tail -n 40 "$work/run$i.log" | sed 's/^/    /'
  fi
done
for log in $reports; do
  echo "soak: sanitizer report in $log:"
  grep -E -A 30 "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$log" | head -n 60 | sed 's/^/    /'
  failed=1
done
errors=$(cat "$work"/run*.log | grep -c "^error: ")
echo "soak: game error lines $errors"
[ "$errors" -gt 0 ] && cat "$work"/run*.log | grep "^error: " | sort | uniq -c | sort -rn | head -n 20 | sed 's/^/    /'
if [ "$failed" -ne 0 ]; then
  echo "soak: FAILED (crash or sanitizer report above)"
  exit 1
fi
echo "soak: no crash, no sanitizer report"
rm -rf "$work"
