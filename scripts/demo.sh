#!/usr/bin/env bash
# The README's main job: asks for a date with the dialog and prints it. Without a display it says
# so, runs the same pick headless on a short script, prints the date and writes a screenshot.
#
# usage: scripts/demo.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
vespra=$build/cli/vespra
if [ ! -x "$vespra" ]; then
  echo "demo: $vespra is not built; run ./dev.sh run" >&2
  exit 3
fi

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "Pick a date in the dialog and close it."
  set +e
  date=$("$vespra" --week-start 1)
  status=$?
  set -e
  case $status in
    0) echo "You picked: $date" ;;
    1) echo "The dialog was not closed; no date was picked." ;;
  esac
  exit "$status"
fi

shot=$(realpath -m "$build/demo/vespra-dialog.png")
mkdir -p "$(dirname "$shot")"
echo "No display${DISPLAY:+ at $DISPLAY}: running the same pick headless."
echo "Script: type 12/25/97, Tab, \"+\", click Close."
date=$(VESPRA_BACKEND=headless \
       VESPRA_INPUT="type 12/25/97; key Tab; key plus; shot $shot; click 32 148" \
       "$vespra" --week-start 1)
echo "Picked: $date"
echo "Screenshot of the dialog: $shot"
