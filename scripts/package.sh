#!/usr/bin/env bash
# Builds the release configuration and writes the Debian packages into OUT_DIR:
#
#   vespra_VERSION_ARCH.deb      both editions, the vespra command and its man page
#   vespra-dev_VERSION_ARCH.deb  the header, the pkg-config modules, the CMake package, the examples
#
# then runs lintian on them; an error or a warning fails (the warnings that stand are overridden
# in packaging/, each with its reason).
#
#   scripts/package.sh OUT_DIR
#
# Environment: VESPRA_PACKAGE_BUILD_DIR is the build folder (default build/package; it is kept, so
# a second run rebuilds only what changed), VESPRA_JOBS the parallelism, SOURCE_DATE_EPOCH the time
# stamped on the files and the changelog (default: the time of the last commit).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: scripts/package.sh OUT_DIR" >&2
  exit 2
fi
out=$1
build=${VESPRA_PACKAGE_BUILD_DIR:-$root/build/package}
jobs=${VESPRA_JOBS:-4}
packaging=$root/packaging
packages=(vespra vespra-dev)
fail() { echo "package: $*" >&2; exit 1; }

"$root/scripts/setup.sh"
"$root/scripts/setup.sh" dpkg-dev lintian
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vespra-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

# ---- the release build, installed into a staging folder ----
# Debian's build flags (stack protector, fortified string functions, read-only relocations),
# without -g: the packages carry no debugging information. CMake does not read CPPFLAGS, so the
# preprocessor's flags join the compilers'. The flags are passed on every run, so a changed
# set reaches a kept build folder too. Warnings are errors here as in every build of ours.
cd "$root"
flags() { DEB_CFLAGS_MAINT_STRIP=-g DEB_CXXFLAGS_MAINT_STRIP=-g dpkg-buildflags --get "$1"; }
cppflags=$(flags CPPFLAGS)
ldflags=$(flags LDFLAGS)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DVESPRA_BUILD_TESTS=OFF -DVESPRA_BUILD_BENCHMARKS=OFF -DVESPRA_SANITIZE=OFF -DVESPRA_FUZZ=OFF \
  -DVESPRA_WARNINGS_AS_ERRORS=ON \
  -DCMAKE_C_FLAGS="$(flags CFLAGS) $cppflags" -DCMAKE_CXX_FLAGS="$(flags CXXFLAGS) $cppflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j "$jobs"

# The version and the library folder, as the build's project() and GNUInstallDirs gave them.
version='' libdir=''
while IFS='=' read -r key value; do
  case "$key" in
    VESPRA_VERSION) version=$value ;;
    VESPRA_INSTALL_LIBDIR) libdir=$value ;;
  esac
done <"$build/packaging/package.env"
# A Debian version without a revision: these are native packages.
[[ "$version" =~ ^[0-9][A-Za-z0-9.+~]*$ ]] || fail "the project version '$version' is not a Debian version"
[[ "$libdir" =~ ^lib/[a-z0-9_]+-[a-z0-9_]+-[a-z0-9_]+$ ]] || fail "the library folder '$libdir' is not a multiarch folder"
arch=$(dpkg --print-architecture)
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}

stage=$work/stage
DESTDIR=$stage cmake --install "$build" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install failed"; }

# ---- the package trees, laid out as dpkg-dev's tools expect them (debian/PACKAGE) ----
mkdir -p "$work/debian"
cp "$packaging/control" "$work/debian/control"
maintainer=$(sed -n 's/^Maintainer: //p' "$packaging/control")
{
  printf 'vespra (%s) unstable; urgency=medium\n\n  * Vespra %s.\n\n' "$version" "$version"
  printf ' -- %s  %s\n' "$maintainer" "$(date -u -R -d "@$SOURCE_DATE_EPOCH")"
} >"$work/debian/changelog"

# Each staged file goes to the one package whose list claims it; a file no list claims, or two
# do, or a line that claims nothing, is an error, so no installed file is left out unnoticed.
declare -A patterns_of
for pkg in "${packages[@]}"; do
  patterns_of[$pkg]=$(grep -v -e '^#' -e '^[[:space:]]*$' "$packaging/$pkg.install" | sed "s|@LIBDIR@|$libdir|g")
done
declare -A used
while IFS= read -r -d '' file; do
  rel=${file#"$stage"/}
  claimed_by=()
  for pkg in "${packages[@]}"; do
    while IFS= read -r pattern; do
      # shellcheck disable=SC2053  # the line is a pattern
      if [[ "$rel" == $pattern ]]; then claimed_by+=("$pkg"); used[$pkg:$pattern]=1; fi
    done <<<"${patterns_of[$pkg]}"
  done
  ((${#claimed_by[@]} == 1)) || fail "$rel is claimed by ${#claimed_by[@]} packages (${claimed_by[*]:-none}); see packaging/*.install"
  mkdir -p "$work/debian/${claimed_by[0]}/$(dirname "$rel")"
  cp -a "$file" "$work/debian/${claimed_by[0]}/$rel"
done < <(find "$stage" \( -type f -o -type l \) -print0 | sort -z)
for pkg in "${packages[@]}"; do
  while IFS= read -r pattern; do
    [ -n "${used[$pkg:$pattern]:-}" ] || fail "packaging/$pkg.install: '$pattern' matches no installed file"
  done <<<"${patterns_of[$pkg]}"
done

# What Debian adds to every package: the copyright, the changelog, man pages compressed, the
# examples in the documentation folder, lintian's overrides.
for pkg in "${packages[@]}"; do
  tree=$work/debian/$pkg
  doc=$tree/usr/share/doc/$pkg
  install -d "$doc"
  install -m 644 "$packaging/copyright" "$doc/copyright"
  gzip -9n <"$work/debian/changelog" >"$doc/changelog.gz"
  if [ -f "$packaging/$pkg.examples" ]; then
    install -d "$doc/examples"
    grep -v -e '^#' -e '^[[:space:]]*$' "$packaging/$pkg.examples" | while IFS= read -r example; do
      mode=644
      [ -x "$root/$example" ] && mode=755
      install -m "$mode" "$root/$example" "$doc/examples/"
    done
  fi
  if [ -f "$packaging/$pkg.lintian-overrides" ]; then
    install -D -m 644 "$packaging/$pkg.lintian-overrides" "$tree/usr/share/lintian/overrides/$pkg"
  fi
  if [ -d "$tree/usr/share/man" ]; then
    find "$tree/usr/share/man" -type f -name '*.[1-9]' -exec gzip -9n {} +
  fi
done

# The packages carry no symbol tables: stripped as Debian strips, libraries down to what the
# dynamic linker needs.
elf_files() {  # elf_files TREE: the ELF files in it, one per line
  find "$1" -type f -print0 | while IFS= read -r -d '' f; do
    [ "$(head -c 4 "$f" | od -An -tx1 | tr -d ' ')" = 7f454c46 ] && printf '%s\n' "$f"
  done
  return 0
}
mapfile -t runtime_elf < <(cd "$work" && elf_files debian/vespra)
((${#runtime_elf[@]})) || fail "the runtime package holds no ELF file"
cd "$work"
# dpkg-shlibdeps finds a file's package by the DEBIAN folder above it.
for pkg in "${packages[@]}"; do install -d -m 755 "debian/$pkg/DEBIAN"; done
for f in "${runtime_elf[@]}"; do
  if readelf -d "$f" | grep -q '(SONAME)'; then
    strip --remove-section=.comment --remove-section=.note --strip-unneeded "$f"
  else
    strip --remove-section=.comment --remove-section=.note "$f"
  fi
done
while IFS= read -r f; do fail "the development package holds an ELF file: $f"; done < <(elf_files "$work/debian/vespra-dev")

# ---- dependencies ----
# What the files are linked with, as dpkg-shlibdeps reads it from them.
dpkg-shlibdeps -Tdebian/vespra.substvars "${runtime_elf[@]}"

# What they open or look for by name (packaging/by-name).
needed=$(for f in "${runtime_elf[@]}"; do readelf -d "$f" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; done | sort -u)
named=$(grep -a -o -h -E 'lib[A-Za-z0-9_+-]*\.so\.[0-9]+' "${runtime_elf[@]}" | sort -u)
declare -A field_deps=([Depends]='' [Recommends]='')
declare -A has_row
while read -r name kind package field; do
  case "$name" in '' | '#'*) continue ;; esac
  case "$field" in
    Depends | Recommends) ;;
    *) fail "packaging/by-name: the row of $name needs a field, Depends or Recommends" ;;
  esac
  grep -a -q -F -e "$name" "${runtime_elf[@]}" || fail "packaging/by-name: no built file names $name any more; remove its row"
  has_row[$name]=1
  case "$kind" in
    library)
      grep -q -x -F -e "$name" <<<"$needed" && continue
      # "PACKAGE[:ARCH][, ...]: PATH" for every file of that name dpkg knows.
      owners=$(dpkg-query -S "*/$name" 2>/dev/null || true)
      [ -n "$owners" ] || fail "packaging/by-name: $name is not installed on this machine, so its version floor is unknown"
      grep -q -E "(^|, )$package(:$arch)?[,:]" <<<"$owners" || fail "packaging/by-name: $name is not a file of $package here; it comes with $(echo "$owners" | sed 's/: .*//' | paste -sd ' ')"
      # The shlibs line "NAME VERSION DEPENDENCY" of libNAME.so.VERSION, or else the bare package.
      dependency=$package
      shlibs=$(dpkg-query --control-path "$package:$arch" shlibs 2>/dev/null ||
               dpkg-query --control-path "$package" shlibs 2>/dev/null || true)
      if [ -n "$shlibs" ] && [[ "$name" =~ ^(.*)\.so\.([0-9.]+)$ ]]; then
        line=$(awk -v n="${BASH_REMATCH[1]}" -v v="${BASH_REMATCH[2]}" \
          '$1 == n && $2 == v { $1 = ""; $2 = ""; sub(/^ +/, ""); print; exit }' "$shlibs")
        [ -z "$line" ] || dependency=$line
      fi
      ;;
    font) dependency=${package//|/ | } ;;
    *) fail "packaging/by-name: the row of $name has the unknown kind '$kind'" ;;
  esac
  field_deps[$field]+="${field_deps[$field]:+, }$dependency"
done <"$packaging/by-name"
while IFS= read -r name; do
  [ -z "$name" ] || grep -q -x -F -e "$name" <<<"$needed" || [ -n "${has_row[$name]:-}" ] ||
    fail "a built file opens $name by name, but packaging/by-name has no row for it"
done <<<"$named"
# A version of the C library that the files need without calling anything of it, so that
# dpkg-shlibdeps, which goes by the symbols called, misses it: packed relative relocations
# (GLIBC_ABI_DT_RELR). A C library without them refuses to load the file.
versions=$(readelf -V "${runtime_elf[@]}")
if grep -q 'Name: GLIBC_ABI_DT_RELR' <<<"$versions"; then
  symbols=$(dpkg-query --control-path "libc6:$arch" symbols 2>/dev/null ||
            dpkg-query --control-path libc6 symbols 2>/dev/null || true)
  floor=$([ -z "$symbols" ] || awk '$1 == "GLIBC_ABI_DT_RELR@GLIBC_ABI_DT_RELR" { print $2; exit }' "$symbols")
  [ -n "$floor" ] || fail "the files need GLIBC_ABI_DT_RELR, and the libc6 symbols file of this machine does not say since when"
  field_deps[Depends]+="${field_deps[Depends]:+, }libc6 (>= $floor)"
fi
printf 'vespra:Depends=%s\nvespra:Recommends=%s\n' "${field_deps[Depends]}" "${field_deps[Recommends]}" >>debian/vespra.substvars

# The editions' symbols, so that the package of a program linked with one depends on a vespra
# that has what it calls (dpkg-shlibdeps reads them from the installed package). The list in
# packaging/vespra.symbols says which version brought each symbol; any other export, or a missing
# one, fails here.
cp "$packaging/vespra.symbols" debian/vespra.symbols
dpkg-gensymbols -pvespra -Pdebian/vespra -v"$version" -c4

# ---- control data and the archives ----
for pkg in "${packages[@]}"; do
  tree=debian/$pkg
  [ -f "$packaging/$pkg.triggers" ] && install -m 644 "$packaging/$pkg.triggers" "$tree/DEBIAN/triggers"
  substvars=()
  [ -f "debian/$pkg.substvars" ] && substvars=(-T"debian/$pkg.substvars")
  dpkg-gencontrol -p"$pkg" -P"$tree" "${substvars[@]}" -fdebian/files
  (cd "$tree" && find . -type f ! -path './DEBIAN/*' -printf '%P\0' | sort -z | xargs -0 -r md5sum) >"$tree/DEBIAN/md5sums"
  find "$tree" -type d -exec chmod 755 {} +
  find "$tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  dpkg-deb --root-owner-group -Zxz --build "$tree" "$out/${pkg}_${version}_$arch.deb" >/dev/null
done

# ---- lintian ----
debs=()
for pkg in "${packages[@]}"; do debs+=("$out/${pkg}_${version}_$arch.deb"); done
lintian --fail-on error,warning --display-info "${debs[@]}" || fail "lintian found errors or warnings"

for deb in "${debs[@]}"; do
  echo "package: $deb ($(stat -c %s "$deb") bytes)"
  dpkg-deb -f "$deb" Depends Recommends | sed 's/^/  /'
done
