#!/usr/bin/env bash
# Builds the web edition into build-web/ (or $TESSORA_WEB_BUILD): tessora.html
# and what it loads, made with Emscripten, and the engine's rates in
# WebAssembly (bench/web/engine_rates.js, run by Node). Emscripten's system
# libraries are built on first use into build-web/em-cache and kept there.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TESSORA_WEB_BUILD:-$root/build-web}

if ! command -v emcmake >/dev/null; then
  echo "build-web: Emscripten is missing: run scripts/setup.sh (Debian package emscripten)" >&2
  exit 1
fi
# The page's bundled scripts (platform/web/page/package.json), pinned by
# the lock file, fetched again only when it changes; the build copies them
# from npm/ of the build tree.
npm_dir=$build/npm
page=$root/platform/web/page
mkdir -p "$npm_dir"
if ! cmp -s "$page/package-lock.json" "$npm_dir/package-lock.json" || [ ! -d "$npm_dir/node_modules" ]; then
  if ! command -v npm >/dev/null; then
    echo "build-web: npm is missing: run scripts/setup.sh" >&2
    exit 1
  fi
  cp "$page/package.json" "$page/package-lock.json" "$npm_dir/"
  (cd "$npm_dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi
# The package's cache is read-only; this one is the build tree's own. The
# JavaScript optimiser needs the system's Node modules. Every compile and
# link of the tree gets the same settings, also when ninja runs it alone.
settings=("EM_CACHE=$build/em-cache" "EM_FROZEN_CACHE=" "NODE_PATH=/usr/share/nodejs")
export "${settings[@]}"
launcher="env;$(IFS=';'; echo "${settings[*]}")"
# Node 20 runs Emscripten's output (the build's own tools) only without its fetch.
node=$(command -v node)
mkdir -p "$build"
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$node;--no-experimental-fetch" \
  "-DCMAKE_C_COMPILER_LAUNCHER=$launcher" "-DCMAKE_CXX_COMPILER_LAUNCHER=$launcher" \
  "-DCMAKE_CXX_LINKER_LAUNCHER=$launcher" >/dev/null
cmake --build "$build" --target tessora-web engine_rates ${TESSORA_JOBS:+-j "$TESSORA_JOBS"}
