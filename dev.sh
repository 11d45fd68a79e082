#!/usr/bin/env bash
# The two ways in: `./dev.sh run` and `./dev.sh test`. See README.md.
set -euo pipefail
cd "$(dirname "$0")"
build=${VESPRA_BUILD_DIR:-build}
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
    ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs"
    ;;
  *)
    echo "usage: ./dev.sh run|test" >&2
    exit 2
    ;;
esac
