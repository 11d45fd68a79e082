#!/usr/bin/env bash
# The main job: asks for a date. Until the dialog exists it prints today's date text.
set -euo pipefail
build=${1:-build}
"$build/picker/datetext/vespra-today" 2>/dev/null || echo "vespra: the date picker is not built yet"
