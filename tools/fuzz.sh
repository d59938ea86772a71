#!/usr/bin/env bash
# Runs every libFuzzer harness of build-fuzz/ for a bounded time, several at once,
# and prints per harness the inputs tried, the inputs per second and what it found.
#
#   tools/fuzz.sh [SECONDS] [RUNS] [JOBS] [HARNESS...]
#
# SECONDS (default 60) bounds each harness's run, RUNS (default: no bound) its
# inputs; JOBS (default 6) harnesses run at a time, under nice. Each starts from
# its committed corpus (tests/fuzz/corpus/<harness>/) plus what earlier runs grew
# in build-fuzz/corpus/<harness>/; crashing inputs land in build-fuzz/artifacts/<harness>/.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
runs=${2:-}
jobs=${3:-6}
shift $(($# < 3 ? $# : 3))
bin=${FUZZ_BIN:-build-fuzz/fuzz}
[ -d "$bin" ] || { echo "error: no harnesses in $bin; run make fuzz" >&2; exit 1; }
if [ $# -gt 0 ]; then names=("$@"); else
  names=(); for f in "$bin"/fuzz_*; do names+=("${f##*/fuzz_}"); done
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/fuzz/lsan-suppressions.txt

run_one() {
  local name=$1 logs=build-fuzz/logs artifacts=build-fuzz/artifacts/$1/ grown=build-fuzz/corpus/$1
  mkdir -p "$logs" "$artifacts" "$grown"
  local start=$(date +%s.%N) unwind=1
  # The picture decoder's frames are only seen by the slow unwinder (see the suppressions).
  [ "$name" = svg ] && unwind=0
  ASAN_OPTIONS=fast_unwind_on_malloc=$unwind nice -n 10 "$bin/fuzz_$name" -max_total_time="$seconds" ${runs:+-runs=$runs} -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts" "$grown" "tests/fuzz/corpus/$name" \
    >"$logs/$name.log" 2>&1
  local rc=$?
  echo "$rc $(date +%s.%N) $start" >"$logs/$name.status"
}

echo "Fuzzing ${#names[@]} harnesses, ${seconds} s each${runs:+ or $runs inputs}, $jobs at a time (logs in build-fuzz/logs/)"
for name in "${names[@]}"; do
  [ -x "$bin/fuzz_$name" ] || { echo "error: no harness $name" >&2; exit 1; }
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  run_one "$name" &
done
wait

failed=0
printf '\n%-20s %12s %10s %9s  %s\n' harness inputs inputs/s seconds result
for name in "${names[@]}"; do
  log=build-fuzz/logs/$name.log
  read -r rc end start <"build-fuzz/logs/$name.status"
  inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  result=ok
  if [ "$rc" -ne 0 ]; then
    result="FAILED (exit $rc): $(grep -m1 -E 'ERROR: |runtime error|fuzz [a-z_]+:' "$log" | cut -c1-80)"
    failed=1
  fi
  printf '%-20s %12s %10s %9s  %s\n' "$name" "${inputs:-?}" "${rate:-?}" "$(awk "BEGIN { printf \"%.0f\", $end - $start }")" "$result"
done
exit $failed
