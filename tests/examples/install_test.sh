#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks that everything a user needs is there, and
# builds the C example against the install through pkg-config and through find_package; each
# build, the installed command and the Python example then pick a date headless.
#
# usage: install_test.sh BUILD_DIR SOURCE_DIR LIBDIR   (LIBDIR as GNUInstallDirs names it)
set -euo pipefail
build=$1 source=$2 libdir=$3
tmp=$(mktemp -d "${TMPDIR:-/tmp}/vespra-install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fail() { echo "install_test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install failed"; }

for f in bin/vespra "$libdir/VESPRAUS.so" "$libdir/VESPRAFR.so" include/vespra.h \
         share/man/man1/vespra.1 "$libdir/pkgconfig/vespra.pc" "$libdir/pkgconfig/vespra-us.pc" \
         "$libdir/pkgconfig/vespra-fr.pc" "$libdir/cmake/Vespra/VespraConfig.cmake" \
         "$libdir/cmake/Vespra/VespraConfigVersion.cmake"; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
# The installed libraries keep their module names as their SONAME.
for m in VESPRAUS VESPRAFR; do
  soname=$(objdump -p "$prefix/$libdir/$m.so" | awk '$1 == "SONAME" { print $2 }')
  [ "$soname" = "$m.so" ] || fail "$m.so has SONAME '$soname'"
done
# The man page reads without warnings.
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/vespra.1" 2>&1 >/dev/null || true)
[ -z "$warnings" ] || fail "the man page has warnings: $warnings"

# Headless picks: type a date, Tab, step a day, close.
export VESPRA_BACKEND=headless VESPRA_INPUT='type 12/25/97; key Tab; key plus; close'
export VESPRA_WIN_INI=$tmp/win.ini LC_ALL=C.UTF-8
printf '[intl]\n' >"$VESPRA_WIN_INI"
unset DISPLAY
expect() {  # expect TEXT COMMAND...
  local want=$1; shift
  local got
  got=$("$@") || fail "$* exited with $?"
  [ "$got" = "$want" ] || fail "$* printed '$got', not '$want'"
}

# Through pkg-config; the module paths point into the prefix although it was moved there.
export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
pkg-config --exists vespra-us vespra-fr || fail "pkg-config does not know vespra-us and vespra-fr"
# The .pc files carry no rpath, as is the habit: a host built from a prefix outside the loader's
# search path is run with LD_LIBRARY_PATH (or linked with an rpath of its own).
for e in us fr; do
  # shellcheck disable=SC2046
  cc -Wall -Wextra -Werror -o "$tmp/pick-$e" "$source/examples/pick.c" $(pkg-config --cflags --libs "vespra-$e")
  expect "12/26/97" env LD_LIBRARY_PATH="$prefix/$libdir" "$tmp/pick-$e"
  # shellcheck disable=SC2046
  cc -Wall -Wextra -Werror -pthread -o "$tmp/pick-worker-$e" "$source/examples/pick_worker.c" $(pkg-config --cflags --libs "vespra-$e")
  expect "12/26/97" env LD_LIBRARY_PATH="$prefix/$libdir" "$tmp/pick-worker-$e"
done
[ "$(pkg-config --variable=VESPRAFR vespra)" -ef "$prefix/$libdir/VESPRAFR.so" ] || fail "vespra.pc names the wrong VESPRAFR file"

# Through find_package, with the example's own CMakeLists.txt.
cmake -S "$source/examples" -B "$tmp/cmake-build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >"$tmp/cmake.log" 2>&1 || { cat "$tmp/cmake.log"; fail "configuring the example failed"; }
cmake --build "$tmp/cmake-build" >>"$tmp/cmake.log" 2>&1 || { cat "$tmp/cmake.log"; fail "building the example failed"; }
for e in vespraus vesprafr; do
  expect "12/26/97" "$tmp/cmake-build/pick-$e"
  expect "12/26/97" "$tmp/cmake-build/pick-worker-$e"
done

# The installed command finds its editions in the install, wherever the prefix is.
expect "12/26/97" "$prefix/bin/vespra"
expect "12/26/97" "$prefix/bin/vespra" --edition fr
# And the Python host, given the file that pkg-config names.
expect "12/26/97" python3 "$source/examples/pick.py" "$(pkg-config --variable=VESPRAUS vespra)"
echo "install_test: ok"
