#!/usr/bin/env bash
# The ways in. See README.md.
#
#   run    installs what is missing, builds, and asks for a date (the dialog, or headless
#          with a screenshot when there is no display)
#   check  the developer's fast path: installs what is missing, builds build/main and runs the
#          test suite, nothing else
#   test   the whole check, what CI runs: the build, the sanitizer build of the whole suite,
#          the fuzzers for a bounded time, the performance figures (printed, never asserted),
#          the Debian packages installed and removed again (as root), the Windows editions
#          built and tested under Wine, and last the test suite itself
#
# Warnings are errors in every build made here. VESPRA_JOBS sets the parallelism (default: every
# core), VESPRA_BUILD_DIR the main build's folder (default build/main).
set -euo pipefail
cd "$(dirname "$0")"
build=${VESPRA_BUILD_DIR:-build/main}
jobs=${VESPRA_JOBS:-$(nproc)}

configure() {
  ./scripts/setup.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESPRA_WARNINGS_AS_ERRORS=ON "$@" >/dev/null
  cmake --build "$build" -j "$jobs"
}

suite() {
  ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs"
}

case "${1:-}" in
  run)
    configure
    exec ./scripts/demo.sh "$build"
    ;;
  check)
    configure
    suite
    ;;
  test)
    configure
    VESPRA_JOBS=$jobs ./scripts/sanitize.sh build/sanitize
    VESPRA_JOBS=$jobs ./scripts/fuzz.sh build/fuzz
    ./scripts/bench.sh "$build"
    VESPRA_JOBS=$jobs ./tests/package/package_test.sh
    VESPRA_JOBS=$jobs ./scripts/windows.sh build/windows
    suite
    ;;
  *)
    echo "usage: ./dev.sh run|check|test" >&2
    exit 2
    ;;
esac
