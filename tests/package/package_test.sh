#!/usr/bin/env bash
# Builds the Debian packages, checks their control data and file lists, installs them on this
# machine with apt-get and uses them as a user would (the command and its man page, a C host
# built through pkg-config, the CMake package), then removes them and checks that nothing of them
# is left. It changes /usr, so it runs only as root and only when no other vespra is installed;
# whatever it installed is removed again even when a check fails.
#
#   tests/package/package_test.sh
#
# Environment: as for scripts/package.sh (VESPRA_PACKAGE_BUILD_DIR, VESPRA_JOBS).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VESPRA_PACKAGE_BUILD_DIR:-$root/build/package}
packages=(vespra vespra-dev)
skip() { echo "package_test: skipped: $*"; exit 0; }
fail() { echo "package_test: $*" >&2; exit 1; }
start=$(date +%s)

# ---- refusals: this run must neither need nor harm what is installed already ----
[ "$(id -u)" -eq 0 ] || skip "it installs packages into /usr, which needs root"
# man-db answers where the man page is, before and after the install.
"$root/scripts/setup.sh" man-db
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  case "$status" in
    '' | not-installed) ;;
    *) skip "the package $pkg is on this machine already ($status); remove it first: apt-get purge $pkg" ;;
  esac
done
# Another install (cmake --install into /usr/local, say) would be found before the packages.
for found in "$(command -v vespra || true)" "$(pkg-config --variable=pcfiledir vespra 2>/dev/null || true)" \
             "$(man -w vespra 2>/dev/null || true)"; do
  [ -z "$found" ] || skip "another vespra is installed, at $found"
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/vespra-package-test.XXXXXX")
chmod 755 "$tmp"  # apt's download user reads the packages from here
# What apt installed, exactly: the packages and what it pulled in for them. Only these are removed
# again, through dpkg, which refuses rather than take anything else along.
: >"$tmp/planned"
cleanup() {
  local status=$? pkg present=()
  while IFS= read -r pkg; do
    case "$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)" in
      '' | not-installed) ;;
      *) present+=("$pkg") ;;
    esac
  done <"$tmp/planned"
  if ((${#present[@]})); then
    # dpkg does not wait for another package manager to finish, so this does, for a while.
    local attempt
    for attempt in $(seq 30); do
      dpkg --purge "${present[@]}" >"$tmp/purge.log" 2>&1 && break
      if ((attempt == 30)) || ! grep -q -i lock "$tmp/purge.log"; then
        cat "$tmp/purge.log" >&2
        echo "package_test: could not remove ${present[*]}" >&2
        status=1
        break
      fi
      sleep 2
    done
  fi
  rm -rf "$tmp"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# ---- the packages ----
"$root/scripts/package.sh" "$tmp/debs" >"$tmp/package.log" 2>&1 || { cat "$tmp/package.log"; fail "scripts/package.sh failed"; }
version=$(sed -n 's/^VESPRA_VERSION=//p' "$build/packaging/package.env")
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
deb() { echo "$tmp/debs/${1}_${version}_$arch.deb"; }
for pkg in "${packages[@]}"; do [ -f "$(deb "$pkg")" ] || fail "$(deb "$pkg") was not written"; done

# Control data: package, fields (their values joined by ", "), and an extended regular expression
# the value must match, or must not match when it starts with "!".
controls=(
  "vespra|Version|^$version\$"
  "vespra|Architecture|^$arch\$"
  # What the files are linked with, read from them.
  "vespra|Depends|(^|, )libc6 \(>= [^)]+\)"
  # The C++ run time is linked into the files.
  "vespra|Depends|!libstdc\+\+|libgcc"
  # What they open by name: Xlib for the default backend; the font engine, fontconfig, the
  # fonts (looked for by path) and libpng only as fallbacks, beside the built-in glyphs.
  "vespra|Depends|(^|, )libx11-6 \(>= [^)]+\)"
  "vespra|Depends|!libfreetype|libfontconfig|libpng|fonts-liberation"
  "vespra|Recommends|(^|, )libfreetype6 \(>= [^)]+\)"
  "vespra|Recommends|(^|, )libfontconfig1 \(>= [^)]+\)"
  "vespra|Recommends|(^|, )fonts-liberation( \||,|$)"
  # The X resource extension, which tells whose the host's window is, for the transient hint.
  "vespra|Recommends|(^|, )libxres1 \(>= [^)]+\)"
  "vespra|Depends|!libxres"
  "vespra-dev|Version|^$version\$"
  "vespra-dev|Depends|^vespra \(= $version\)\$"
)
for row in "${controls[@]}"; do
  IFS='|' read -r pkg fields pattern <<<"$row"
  value=''
  IFS=, read -r -a field_names <<<"$fields"
  for field in "${field_names[@]}"; do
    part=$(dpkg-deb -f "$(deb "$pkg")" "$field")
    [ -z "$part" ] || value+="${value:+, }$part"
  done
  if [[ "$pattern" == '!'* ]]; then
    [[ ! "$value" =~ ${pattern#!} ]] || fail "$pkg $fields '$value' matches '${pattern#!}'"
  else
    [[ "$value" =~ $pattern ]] || fail "$pkg $fields '$value' does not match '$pattern'"
  fi
done

# File lists: the paths each package must hold.
files=(
  "vespra|/usr/bin/vespra"
  "vespra|/usr/lib/$multiarch/VESPRAUS.so"
  "vespra|/usr/lib/$multiarch/VESPRAFR.so"
  "vespra|/usr/share/man/man1/vespra.1.gz"
  "vespra|/usr/share/doc/vespra/copyright"
  "vespra|/usr/share/doc/vespra/changelog.gz"
  "vespra-dev|/usr/include/vespra.h"
  "vespra-dev|/usr/lib/$multiarch/pkgconfig/vespra.pc"
  "vespra-dev|/usr/lib/$multiarch/pkgconfig/vespra-us.pc"
  "vespra-dev|/usr/lib/$multiarch/pkgconfig/vespra-fr.pc"
  "vespra-dev|/usr/lib/$multiarch/cmake/Vespra/VespraConfig.cmake"
  "vespra-dev|/usr/lib/$multiarch/cmake/Vespra/VespraConfigVersion.cmake"
  "vespra-dev|/usr/share/doc/vespra-dev/copyright"
  "vespra-dev|/usr/share/doc/vespra-dev/examples/CMakeLists.txt"
  "vespra-dev|/usr/share/doc/vespra-dev/examples/pick.c"
  "vespra-dev|/usr/share/doc/vespra-dev/examples/pick.py"
  "vespra-dev|/usr/share/doc/vespra-dev/examples/pick_worker.c"
)
for pkg in "${packages[@]}"; do
  dpkg-deb --fsys-tarfile "$(deb "$pkg")" | tar -t | sed 's|^\./|/|; s|/$||; /^$/d' | sort >"$tmp/$pkg.paths"
  dpkg-deb -c "$(deb "$pkg")" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort >"$tmp/$pkg.files"
  outside=$(grep -v -e '^/usr$' -e '^/usr/' "$tmp/$pkg.paths" || true)
  [ -z "$outside" ] || fail "$pkg installs outside /usr: $outside"
done
for row in "${files[@]}"; do
  IFS='|' read -r pkg path <<<"$row"
  grep -q -x -F -e "$path" "$tmp/$pkg.files" || fail "$pkg does not hold $path"
done
shared=$(comm -12 "$tmp/vespra.files" "$tmp/vespra-dev.files")
[ -z "$shared" ] || fail "both packages hold $shared"

# The libc6 floor covers every version of the C library that a packaged file needs, those that
# name no symbol (GLIBC_ABI_DT_RELR, for packed relocations) as well: a C library without one
# refuses to load the file. Each version's floor is the earliest libc6 of its symbols.
dpkg-deb -x "$(deb vespra)" "$tmp/unpacked"
libc_floor=$(dpkg-deb -f "$(deb vespra)" Depends | grep -o -E '(^|, )libc6 \(>= [^)]+\)' | sed 's/.*>= //; s/)//')
libc_symbols=$(dpkg-query --control-path "libc6:$arch" symbols)
while IFS= read -r f; do
  readelf -V "$f" | awk '/section / { libc = 0 }
                         match($0, /File: [^ ]+/) { libc = substr($0, RSTART + 6, RLENGTH - 6) ~ /^(libc|libm|ld-linux)/ }
                         libc && /Name: GLIBC/ { print $3 }'
done < <(find "$tmp/unpacked" -type f -perm -u+x) | sort -u >"$tmp/libc-versions"
[ -s "$tmp/libc-versions" ] || fail "no packaged file names a version of the C library"
while IFS= read -r needed; do
  since=$(awk -v v="@$needed" 'index($1, v) && substr($1, length($1) - length(v) + 1) == v { print $2 }' "$libc_symbols" |
          sort -V | sed -n 1p)
  [ -n "$since" ] || fail "the libc6 symbols file of this machine does not know $needed"
  dpkg --compare-versions "$libc_floor" ge "$since" || fail "the files need $needed (libc6 $since), Depends says libc6 >= $libc_floor"
done <"$tmp/libc-versions"

# Nothing the packages would overwrite (and their removal then delete) may be there already; the
# folders that are there must be there after the removal too.
while IFS= read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then skip "$path is on this machine already, and installing would replace it"; fi
done < <(cat "$tmp"/*.files)
sort -u "$tmp"/*.paths >"$tmp/paths"
while IFS= read -r path; do [ ! -d "$path" ] || echo "$path"; done <"$tmp/paths" >"$tmp/folders-before"

# ---- installed ----
# Another package manager at work (on a shared machine) is waited for rather than failed on.
apt_wait=(-o DPkg::Lock::Timeout=120)
debs=()
for pkg in "${packages[@]}"; do debs+=("$(deb "$pkg")"); done
# The install may add packages, never remove one. What it adds is read from apt's own account,
# whether or not it went through.
apt_status=0
LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get install -y --no-remove "${apt_wait[@]}" "${debs[@]}" >"$tmp/apt.log" 2>&1 || apt_status=$?
awk '/^The following NEW packages will be installed:/ { new = 1; next }
     new && /^  / { for (i = 1; i <= NF; i++) print $i; next }
     { new = 0 }' "$tmp/apt.log" >"$tmp/planned"
((apt_status == 0)) || { cat "$tmp/apt.log"; fail "apt-get install failed"; }
grep -q -x -F vespra "$tmp/planned" || { cat "$tmp/apt.log"; fail "apt-get's account of the install names no vespra"; }
for pkg in "${packages[@]}"; do
  got=$(dpkg-query -W -f='${db:Status-Status} ${Version}' "$pkg")
  [ "$got" = "installed $version" ] || fail "dpkg says $pkg is '$got', not 'installed $version'"
done

expect() {  # expect TEXT COMMAND...
  local want=$1 got
  shift
  got=$("$@") || fail "$* exited with $?"
  [ "$got" = "$want" ] || fail "$* printed '$got', not '$want'"
}
expect "/usr/bin/vespra" command -v vespra
expect "vespra $version" vespra --version
expect "$version" pkg-config --modversion vespra-us
expect "/usr/share/man/man1/vespra.1.gz" man -w vespra

# Headless picks through the installed command and hosts: type a date, Tab, step a day, close.
export VESPRA_BACKEND=headless VESPRA_INPUT='type 12/25/97; key Tab; key plus; close'
export VESPRA_WIN_INI=$tmp/win.ini LC_ALL=C.UTF-8
printf '[intl]\n' >"$VESPRA_WIN_INI"
unset DISPLAY LD_LIBRARY_PATH PKG_CONFIG_PATH
expect "12/26/97" vespra
expect "12/26/97" vespra --edition fr

# A C host built from the installed example through pkg-config, found by the dynamic loader in /usr.
examples=/usr/share/doc/vespra-dev/examples
# shellcheck disable=SC2046  # pkg-config's output is a list of flags
cc -Wall -Wextra -Werror -o "$tmp/pick-us" "$examples/pick.c" $(pkg-config --cflags --libs vespra-us) ||
  fail "the C host does not build with pkg-config --cflags --libs vespra-us"
expect "12/26/97" "$tmp/pick-us"
expect "12/26/97" python3 "$examples/pick.py" "$(pkg-config --variable=VESPRAFR vespra)"

# The example's own CMake project, through find_package(Vespra).
if ! { cmake -S "$examples" -B "$tmp/cmake-build" -G Ninja && cmake --build "$tmp/cmake-build"; } >"$tmp/cmake.log" 2>&1; then
  cat "$tmp/cmake.log"
  fail "the example's CMake project does not build"
fi
expect "/usr/lib/$multiarch/cmake/Vespra" sed -n 's/^Vespra_DIR:PATH=//p' "$tmp/cmake-build/CMakeCache.txt"
expect "12/26/97" "$tmp/cmake-build/pick-vesprafr"

# A package of that host would depend on vespra, as dpkg-shlibdeps reads it from the installed
# package's symbols.
host=$tmp/host
mkdir -p "$host/debian/host/DEBIAN" "$host/debian/host/usr/bin"
printf 'Source: host\n\nPackage: host\nArchitecture: any\n' >"$host/debian/control"
cp "$tmp/pick-us" "$host/debian/host/usr/bin/"
depends=$(cd "$host" && dpkg-shlibdeps -O debian/host/usr/bin/pick-us 2>&1) || fail "dpkg-shlibdeps on the host: $depends"
needs_vespra='(=|, )vespra \(>= ([^)]+)\)'
[[ "$depends" =~ $needs_vespra ]] || fail "the host's dependencies, '$depends', name no vespra version"
dpkg --compare-versions "${BASH_REMATCH[2]}" le "$version" || fail "the host needs vespra ${BASH_REMATCH[2]}, later than $version"

# ---- removed ----
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${apt_wait[@]}" "${packages[@]}" >"$tmp/apt.log" 2>&1 ||
  { cat "$tmp/apt.log"; fail "apt-get purge failed"; }
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  case "$status" in '' | not-installed) ;; *) fail "$pkg is '$status' after the purge" ;; esac
  left=$(compgen -G "/var/lib/dpkg/info/$pkg.*" || true)
  [ -z "$left" ] || fail "dpkg still keeps $left"
done
while IFS= read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then
    grep -q -x -F -e "$path" "$tmp/folders-before" || fail "$path is left after the purge"
  fi
done <"$tmp/paths"

echo "package_test: ok ($(($(date +%s) - start)) s)"
