#!/usr/bin/env bash
# Prints the performance figures of a built tree: the start-up table (process start to the
# dialog on screen, and peak resident memory, beside a bare Xlib window and the peer dialog
# tools, zenity and yad, which it installs when they are missing) and a short run of the
# in-process benchmarks.
#
#   scripts/bench.sh <build-dir>        a tree built with the benchmarks (the default)
#
# Figures only: no threshold is asserted, and a subject or benchmark that is not built or not
# installed is named and skipped. The exit status is non-zero only when a measurement itself
# breaks (the start-up script fails, or a benchmark program fails).
#
# Environment: VESPRA_BENCH_RUNS (start-up runs per subject, default 7), VESPRA_BENCH_MIN_TIME
# (seconds per in-process benchmark, default 0.05).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ne 1 ]; then
  echo "usage: scripts/bench.sh <build-dir>" >&2
  exit 2
fi
build=$1
case "$build" in /*) ;; *) build=$PWD/$build ;; esac
if [ ! -d "$build" ]; then
  echo "bench: no build directory $build" >&2
  exit 2
fi
# The peer dialog tools the start-up is measured against; only the benchmark needs them.
"$root/scripts/setup.sh" zenity yad
runs=${VESPRA_BENCH_RUNS:-7}
min_time=${VESPRA_BENCH_MIN_TIME:-0.05}
status=0

echo "== start-up: process start to the dialog on screen (medians of $runs runs)"
if command -v Xvfb >/dev/null; then
  python3 "$root/bench/startup.py" "$build" --runs "$runs" || { echo "bench: startup.py failed" >&2; status=1; }
else
  echo "Xvfb is not installed: start-up not measured"
fi

for name in calend_bench datetext_bench gfx_bench; do
  exe=$build/bench/$name
  echo
  echo "== $name"
  if [ ! -x "$exe" ]; then
    echo "not built: skipped"
    continue
  fi
  "$exe" --benchmark_min_time="$min_time" --benchmark_color=false 2>&1 || {
    echo "bench: $name failed" >&2
    status=1
  }
done
exit $status
