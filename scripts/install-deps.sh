#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the Wine runs need.
# Safe to run again: packages already present are skipped quickly.
set -euo pipefail

# libdeflate is a reference of the decoder benchmark only (its library and its
# gunzip for whole-process timings); linux-perf profiles the benchmarks.
native=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev xz-utils
        libdeflate-dev libdeflate-tools linux-perf)
# wine64 runs the 64-bit prefix scenarios; osslsigncode and openssl sign a setup.
windows=(g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386 wine64 fonts-wine xvfb xauth xdotool x11-apps imagemagick
         osslsigncode openssl)

want=("${native[@]}")
[ "${1:-}" = "--native-only" ] || want+=("${windows[@]}")

missing=()
for pkg in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
if printf '%s\n' "${missing[@]}" | grep -q ':i386$'; then
  $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
