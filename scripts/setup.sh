#!/usr/bin/env bash
# Installs Debian packages: those that building and testing need, or the ones named.
# Quick when all are present: it asks dpkg first and calls apt-get only for what is missing.
#
#   scripts/setup.sh               the packages of the build and the test suite
#   scripts/setup.sh PACKAGE...    those packages (the benchmark's peers, for one)
set -euo pipefail
packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev libxres-dev libfreetype-dev libfontconfig-dev libpng-dev fonts-liberation
  xvfb xdotool x11-apps x11-utils x11-xserver-utils x11-xkb-utils openbox imagemagick valgrind
  python3 python3-tk
)
if (($#)); then packages=("$@"); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
