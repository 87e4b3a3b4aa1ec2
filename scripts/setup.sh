#!/usr/bin/env bash
# Installs the Debian packages TESSORA needs (only those missing), then
# configures and builds everything into build/ (or $TESSORA_BUILD).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TESSORA_BUILD:-$root/build}

packages=(
  g++ cmake ninja-build pkg-config          # toolchain
  libgtest-dev libgmock-dev libbenchmark-dev # tests and benchmarks
  libpng-dev libsdl2-dev unifont            # dumps, window, text-mode font
  libhwy-dev                                # the bit engine's run-time instruction-set dispatch
  libgif-dev libplplot-dev plplot-driver-cairo # GIF recordings, population plots
  xvfb xdotool tmux                         # end-to-end tests of window and terminal
  clang libclang-rt-14-dev                  # sanitizer build and fuzzers
  parallel                                  # tessora-explore's shards in the tests
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"
