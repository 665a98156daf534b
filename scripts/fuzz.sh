#!/usr/bin/env bash
# Builds the fuzz harnesses with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/,
# runs each for the given seconds or its iteration limit (10^6; the case-file harness 10^4), whichever comes first,
# and prints a table: harness, iterations, new coverage, crashes.
# Usage: fuzz.sh [seconds-per-harness] [harness...]   (default 60 seconds, every harness)
# VKR_FUZZ_JOBS sets how many harnesses run at once and the build's parallelism (default 4); VKR_FUZZ_TIMEOUT the
# seconds after which an input counts as a hang (default 30; more on a machine so loaded that a harness waits long).
# New inputs go to build-fuzz/fuzz-work/<harness>, inputs that fail to build-fuzz/fuzz-crashes/<harness>/: copy a
# failing input into fuzz/corpus/<harness>/ with its fix, so the test build replays it from then on.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
jobs="${VKR_FUZZ_JOBS:-4}"
timeout="${VKR_FUZZ_TIMEOUT:-30}"
build="$root/build-fuzz"

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVKR_FUZZ=ON -DVKR_BUILD_TESTS=OFF >"$build/configure.log"
cmake --build "$build" --target fuzz_harnesses -j "$jobs" >"$build/build.log" || { tail -n 40 "$build/build.log"; exit 1; }

mapfile -t environment <"$build/fuzz/environment.txt"
declare -A runs
while read -r name limit; do
  [ -n "$name" ] && runs[$name]=$limit
done <"$build/fuzz/harnesses.txt"
if [ $# -gt 0 ]; then harnesses=("$@"); else mapfile -t harnesses < <(printf '%s\n' "${!runs[@]}" | sort); fi

logs="$build/fuzz-logs"
mkdir -p "$logs"
# Each run keeps the database engine's lock and shared-memory files in a folder of its own: a run that a time-out
# ends leaves them behind, and in the machine's common folder a later process whose case file reuses that file
# identity would take up their stale state, while a stalled run holding the common start-up lock stops every
# other engine user on the machine.
run_one() {
  local name="$1" work="$build/fuzz-work/$1" crashes="$build/fuzz-crashes/$1" locks="$build/fuzz-locks/$1"
  rm -rf "$locks"
  mkdir -p "$work" "$crashes" "$locks"
  # The engine takes a lock folder only when it is private to the user.
  chmod 700 "$locks"
  (cd "$build/bin" && env "${environment[@]}" FIREBIRD_LOCK="$locks" "./fuzz_$name" -max_total_time="$seconds" -runs="${runs[$name]}" \
    -timeout="$timeout" -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$crashes/" "$work" "$root/fuzz/corpus/$name") \
    >"$logs/$name.log" 2>&1 || true
}

for name in "${harnesses[@]}"; do
  [ -n "${runs[$name]:-}" ] || { echo "no harness $name" >&2; exit 2; }
  rm -f "$build/fuzz-crashes/$name"/*
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$name" &
done
wait

failed=0
printf '%-22s %12s %13s %8s\n' harness iterations "new coverage" crashes
for name in "${harnesses[@]}"; do
  log="$logs/$name.log"
  iterations=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  start=$(sed -n 's/.*INITED cov: \([0-9]*\).*/\1/p' "$log" | head -n 1)
  end=$(sed -n 's/^#[0-9]*.* cov: \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  # A slow unit is only the slowest input so far, which a loaded machine makes of any input: no failure.
  crashes=$(find "$build/fuzz-crashes/$name" -type f ! -name 'slow-unit-*' | wc -l)
  if [ -z "$iterations" ]; then crashes=$((crashes > 0 ? crashes : 1)); iterations=$(sed -n 's/^#\([0-9]*\).*/\1/p' "$log" | tail -n 1); fi
  printf '%-22s %12s %13s %8s\n' "$name" "${iterations:-0}" "$(( ${end:-0} - ${start:-0} ))" "$crashes"
  [ "$crashes" -eq 0 ] || failed=1
done
[ "$failed" -eq 0 ] || echo "failing inputs and logs: $build/fuzz-crashes, $logs" >&2
exit "$failed"
