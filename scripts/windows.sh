#!/usr/bin/env bash
# The Windows editions: scripts/windows.sh BUILD_DIR
#
# Installs what is missing (the mingw-w64 cross compilers, Wine for 64- and 32-bit programs, and
# the X tools the window tests use), builds both architectures into BUILD_DIR/x64 and
# BUILD_DIR/x86, and runs their tests under Wine in a prefix of their own (BUILD_DIR/wineprefix)
# on a private Xvfb with a window manager. Wine's server is stopped at the end, whatever happened.
#
# When the 32-bit Wine cannot be installed, the 32-bit side is still built and its files are
# checked from outside; its tests that need Wine are then left out, and the script says so.
# VESPRA_JOBS caps the parallel jobs (default: the cores, at most 8).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/windows.sh BUILD_DIR}
mkdir -p "$build"
build=$(cd "$build" && pwd)
jobs=${VESPRA_JOBS:-$(nproc)}
((jobs > 8)) && jobs=8
prefix=$build/wineprefix
wine_run=$PWD/cmake/toolchains/wine-run.sh

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
install() {
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "$@"
}

# The native glyph tool needs a compiler, the font engine's headers and the fonts it rasterises.
packages=(cmake ninja-build python3 googletest g++ libfreetype-dev libfontconfig-dev fonts-liberation
          g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
          wine64 xvfb openbox xdotool x11-utils x11-apps imagemagick)
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
if ((${#missing[@]})); then
  echo "windows: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  install "${missing[@]}"
fi

# The 32-bit Wine comes from the i386 side of the archive.
wine32=1
if ! installed wine32:i386; then
  echo "windows: installing wine32 (i386)"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
  fi
  if ! { "${sudo_cmd[@]}" apt-get update -qq && install wine32:i386; }; then
    echo "windows: wine32 could not be installed; the 32-bit tests that need Wine are left out" >&2
    wine32=0
  fi
fi

# The glyph tool runs on this machine at build time, so it is built natively, once, for both
# trees; it rasterises the same glyphs as the Linux build does.
cmake -S tools/glyphs -B "$build/glyphs" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build/glyphs" -j "$jobs"

# Both trees share one prefix: a 64-bit prefix runs 32-bit programs as well.
for arch in x64 x86; do
  toolchain=cmake/toolchains/mingw-w64-$([ $arch = x64 ] && echo x86_64 || echo i686).cmake
  cmake -S . -B "$build/$arch" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESPRA_WARNINGS_AS_ERRORS=ON \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/$toolchain" -DVESPRA_WINEPREFIX="$prefix" \
    -DVESPRA_GLYPH_TOOL="$build/glyphs/vespra_glyphs" >/dev/null
  cmake --build "$build/$arch" -j "$jobs"
done

xvfb_pid= wm_pid= wm_home=
stop() {
  WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  [ -z "$wm_home" ] || rm -rf "$wm_home"
}
trap stop EXIT

# A private X server: Wine maps the Win32 windows to X windows there, and the window tests look
# at them from outside. -displayfd picks a free display number and writes it once it listens.
exec 8< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp -noreset 2>/dev/null & echo "pid $!")
read -r _ xvfb_pid <&8
read -r number <&8 || true
exec 8<&-
if [ -z "$number" ]; then
  echo "windows: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=:$number
# A window manager, as on any desktop: Wine leaves the frames of its windows to it, and without
# one Wine waits two seconds for a state change that never comes each time a window is hidden.
# Its own home gives it its stock settings (Alt+F4 closes); it runs the start-up command once it
# manages the screen.
wm_home=$(mktemp -d)
HOME=$wm_home openbox --sm-disable --startup "touch $wm_home/ready" >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 100); do [ -f "$wm_home/ready" ] && break; sleep 0.1; done

# The prefix, made once (it takes some seconds), and a Wine server that stays up for the whole
# run instead of starting again for every test program. Wine's own services start with the
# first program and live as long as the server; started here with nothing open, they do not
# hold on to the output pipe of the first test program, which CTest would wait on to the end.
"$wine_run" /usr/lib/wine/wine64 "$prefix"
WINEPREFIX=$prefix /usr/lib/wine/wineserver -p
"$wine_run" /usr/lib/wine/wine64 "$prefix" wineboot </dev/null >/dev/null 2>&1

# Both trees' tests in one CTest run: the tests that want the screen or WIN.INI to themselves
# take their locks across both architectures, and the others of both run side by side.
trees=(x64)
((wine32)) && trees+=(x86)
printf '# Written by scripts/windows.sh: the build trees whose tests run together.\nsubdirs(%s)\n' \
  "${trees[*]}" >"$build/CTestTestfile.cmake"
status=0
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs" || status=1
if ((!wine32)); then
  ctest --test-dir "$build/x86" --output-on-failure --no-tests=error -j "$jobs" -L outside || status=1
fi
exit $status
