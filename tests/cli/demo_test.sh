#!/usr/bin/env bash
# The README's main command without a display: it says so, picks a date headless, prints it and
# writes a screenshot whose path it prints.
# usage: demo_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$1 build=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/vespra-demo.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
printf '[intl]\n' >"$tmp/win.ini"
out=$(env -u DISPLAY VESPRA_WIN_INI="$tmp/win.ini" "$source/scripts/demo.sh" "$build")
echo "$out"
grep -q '^No display' <<<"$out" || { echo "demo_test: it does not say that there is no display" >&2; exit 1; }
grep -qx 'Picked: 12/26/97' <<<"$out" || { echo "demo_test: no date picked" >&2; exit 1; }
shot=$(sed -n 's/^Screenshot of the dialog: //p' <<<"$out")
[ -s "$shot" ] || { echo "demo_test: no screenshot at '$shot'" >&2; exit 1; }
[ "$(head -c 8 "$shot" | tail -c 7 | head -c 3)" = "PNG" ] || { echo "demo_test: $shot is no PNG" >&2; exit 1; }
