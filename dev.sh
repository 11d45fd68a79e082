#!/usr/bin/env bash
# The two ways in: `./dev.sh run` and `./dev.sh test`. See README.md.
#
#   run    installs what is missing, builds, and asks for a date (the dialog, or headless
#          with a screenshot when there is no display)
#   test   installs what is missing, builds, and runs every check: the sanitizer build of the
#          whole suite, the fuzzers for a bounded time, the performance figures (printed, never
#          asserted), and last the test suite itself
set -euo pipefail
cd "$(dirname "$0")"
build=${VESPRA_BUILD_DIR:-build/main}
jobs=$(nproc)

configure() {
  ./scripts/setup.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$build" -j "$jobs"
}

case "${1:-}" in
  run)
    configure
    exec ./scripts/demo.sh "$build"
    ;;
  test)
    configure
    VESPRA_JOBS=$jobs ./scripts/sanitize.sh build/sanitize
    VESPRA_JOBS=$jobs ./scripts/fuzz.sh build/fuzz
    ./scripts/bench.sh "$build"
    ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs"
    ;;
  *)
    echo "usage: ./dev.sh run|test" >&2
    exit 2
    ;;
esac
