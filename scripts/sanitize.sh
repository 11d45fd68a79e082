#!/usr/bin/env bash
# Builds the library and the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer
# (leak checking on) in a build directory of its own, then runs every test. Any finding fails the
# run, even one in a child process whose exit status a test does not look at: every report is
# written to a log directory as well, and a non-empty log directory is a failure.
#
#   scripts/sanitize.sh [build-dir]       default: build/sanitize
#
# Environment: CC/CXX pick the compiler (default: the system's gcc), VESPRA_JOBS the parallelism.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/sanitize}
jobs=${VESPRA_JOBS:-4}
case "$build" in /*) ;; *) build=$PWD/$build ;; esac

"$root/scripts/setup.sh"
start=$(date +%s)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESPRA_SANITIZE=ON -DVESPRA_WARNINGS_AS_ERRORS=ON \
  -DVESPRA_BUILD_TESTS=ON -DVESPRA_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$jobs"

logs=$build/sanitizer-logs
rm -rf "$logs"
mkdir -p "$logs"
supp=$root/tests/reliability/lsan.supp

# halt_on_error turns the first finding into a failing exit; log_path keeps a copy of the report
# (one file per process that found something) where this script can see it afterwards.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path=$logs/asan:log_exe_name=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$logs/ubsan:log_exe_name=1"
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
status=0
# The host examples and the Tk host test load the sanitized editions into programs built without
# the sanitizers (the Python interpreter through ctypes); they run in a second pass with the
# sanitizer runtime preloaded and without leak checking, since an interpreter's own memory at exit
# is none of ours.
# The install test is left to the normal test run: it builds and runs outside tools (the
# compiler, man) that would each need the preload, and it checks no memory of ours that
# examples_hosts does not.
hosts='^(examples_hosts|cli_x11_transient)$'
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs" --timeout 600 \
  -E "^examples_|$hosts" || status=$?
asan_runtime=$("${CXX:-g++}" -print-file-name=libasan.so)
LD_PRELOAD=$asan_runtime ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" \
  ctest --test-dir "$build" --output-on-failure --no-tests=ignore -j "$jobs" --timeout 600 \
    -R "$hosts" || status=$?

if compgen -G "$logs/*" >/dev/null; then
  echo "sanitize: findings were reported:" >&2
  for f in "$logs"/*; do
    echo "---- $f" >&2
    cat "$f" >&2
  done
  status=1
fi
echo "sanitize: $(( $(date +%s) - start )) s in all, ctest status $status"
exit "$status"
