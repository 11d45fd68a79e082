#!/usr/bin/env bash
# Runs a Windows program under Wine in a given prefix:  wine-run.sh LOADER PREFIX PROGRAM [ARGS...]
# Without a program it only makes sure that the prefix is there.
#
# The prefix is made on first use, under a lock, so that tests started in parallel do not race to
# create it. Wine is kept quiet and never asks anything: no debug channels (VESPRA_WINEDEBUG
# overrides), no Mono or Gecko install (their DLLs are disabled), and no crash dialog, which on a
# display would wait for a click that never comes. The program's exit status is Wine's.
set -euo pipefail
loader=$1 prefix=$2
shift 2
export WINEPREFIX=$prefix
export WINEDEBUG=${VESPRA_WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$prefix/system.reg" ] || [ ! -f "$prefix/.vespra-ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  exec 9>"$prefix.lock"
  flock 9
  if [ ! -f "$prefix/.vespra-ready" ]; then
    # Made from the 64-bit loader: a 64-bit prefix runs 32-bit programs too.
    WINEARCH=win64 /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
    /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
      >/dev/null 2>&1
    /usr/lib/wine/wineserver -w
    touch "$prefix/.vespra-ready"
  fi
  exec 9>&-
fi
[ $# -gt 0 ] || exit 0
exec "$loader" "$@"
