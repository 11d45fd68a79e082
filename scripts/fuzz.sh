#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer on) and
# runs each for a bounded time, starting from its seed corpus in fuzz/corpus/<target>/. Every
# seed is replayed first, so an input that once crashed a target stays a regression case. A crash,
# a leak, a sanitizer finding or a hang in any target fails the run; the input that did it is left
# in the build directory and named in the output.
#
#   scripts/fuzz.sh [build-dir]           default: build/fuzz
#
# Environment: VESPRA_FUZZ_SECONDS, the run time of each target (default 10, about a minute in
# all), VESPRA_JOBS the build parallelism.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/fuzz}
jobs=${VESPRA_JOBS:-4}
seconds=${VESPRA_FUZZ_SECONDS:-10}
case "$build" in /*) ;; *) build=$PWD/$build ;; esac

targets=(fuzz_parse_date_text fuzz_format_date_layout fuzz_profile fuzz_stored_layout
         fuzz_headless_script fuzz_dialog_input)

"$root/scripts/setup.sh"
start=$(date +%s)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVESPRA_FUZZ=ON -DVESPRA_WARNINGS_AS_ERRORS=ON -DVESPRA_BUILD_TESTS=OFF -DVESPRA_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The same suppressions as the sanitizer build: only leaks inside outside libraries, each justified.
export LSAN_OPTIONS="suppressions=$root/tests/reliability/lsan.supp:print_suppressions=0"
status=0
summary=()
for t in "${targets[@]}"; do
  exe=$build/fuzz/$t
  seeds=$root/fuzz/corpus/$t
  work=$build/fuzz/work/$t
  out=$build/fuzz/artifacts/$t/
  rm -rf "$work" "$out"
  mkdir -p "$work" "$out"
  log=$build/fuzz/$t.log

  # The seeds are replayed one by one first: a finding there is a regression.
  if ! "$exe" -runs=0 -artifact_prefix="$out" "$seeds" >"$log.replay" 2>&1; then
    echo "fuzz: $t fails on its seed corpus:" >&2
    tail -n 40 "$log.replay" >&2
    status=1
    summary+=("$t: FAILED on seeds")
    continue
  fi
  # New inputs go to a scratch corpus so that the repository's seeds stay small and reviewed.
  if "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
       -print_final_stats=1 -artifact_prefix="$out" "$work" "$seeds" >"$log" 2>&1; then
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    summary+=("$t: ${execs:-?} executions in ${seconds} s, no finding")
  else
    echo "fuzz: $t found a fault; input kept in $out" >&2
    ls -l "$out" >&2 || true
    grep -A 30 -m 1 -E '^==[0-9]+==ERROR|runtime error|deadly signal|timeout' "$log" >&2 || tail -n 40 "$log" >&2
    status=1
    summary+=("$t: FAILED, see $log")
  fi
done

printf 'fuzz: %s\n' "${summary[@]}"
echo "fuzz: $(( $(date +%s) - start )) s in all (build included), status $status"
exit "$status"
