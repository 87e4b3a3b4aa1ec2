#!/usr/bin/env bash
# Installs the Debian packages TESSORA needs (only those missing), then
# configures and builds everything into build/ (or $TESSORA_BUILD);
# TESSORA_WERROR=ON makes every warning an error (scripts/test.sh does).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TESSORA_BUILD:-$root/build}

packages=(
  g++ cmake ninja-build pkg-config          # toolchain
  libgtest-dev libgmock-dev libbenchmark-dev # tests and benchmarks
  libpng-dev libsdl2-dev unifont            # tests reading PNGs, window, text-mode font
  zlib1g-dev                                # the PNG files the programs write
  libgif-dev libplplot-dev plplot-driver-cairo # GIF recordings, population plots
  libhwy-dev                                # the bit engine's run-time instruction-set dispatch
  xvfb xdotool tmux                         # end-to-end tests of window and terminal
  libxtst-dev                               # key latency in the pace benchmark
  clang libclang-rt-14-dev                  # sanitizer build and fuzzers
  parallel                                  # tessora-explore's shards in the tests
  golly                                     # bgolly, the oracle of the engine and tessora-convert tests
)
# The web edition (scripts/build-web.sh) and its tests; the build above
# needs none of them, so a machine that cannot install them only goes
# without the web edition.
web_packages=(emscripten nodejs chromium)
# The cluster tests of tessora-explore (a one-machine Slurm, ssh hosts in
# network namespaces); without them those tests skip.
cluster_packages=(slurm-wlm munge openssh-server iproute2)

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
updated=false
# Installs those of the packages named that are missing.
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "setup: installing ${missing[*]}"
  if ! $updated; then
    "${sudo[@]}" apt-get update || return 1
    updated=true
  fi
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

install_missing "${packages[@]}"
install_missing "${web_packages[@]}" ||
  echo "setup: the web edition's packages could not be installed; it is not built or tested" >&2
# The page's bundled scripts come with npm, which some builds of Node.js
# carry themselves.
command -v npm >/dev/null || install_missing npm ||
  echo "setup: npm could not be installed; the web edition is not built" >&2
install_missing "${cluster_packages[@]}" ||
  echo "setup: the cluster test packages could not be installed; those tests skip" >&2

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSORA_WERROR="${TESSORA_WERROR:-OFF}" >/dev/null
cmake --build "$build"
