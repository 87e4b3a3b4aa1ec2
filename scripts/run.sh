#!/usr/bin/env bash
# Sets everything up and starts TESSORA on a copy of the bundled demo
# directory (demo-run/), so that saved rules never change the source tree.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TESSORA_BUILD:-$root/build}
"$root/scripts/setup.sh"

run_dir=${TESSORA_DIR:-$root/demo-run}
mkdir -p "$run_dir"
# Adds demo files that are missing; keeps what the user saved or changed.
for sub in rules patterns; do
  mkdir -p "$run_dir/$sub"
  cp -rn "$build/demo/$sub/." "$run_dir/$sub/"
done
cd "$run_dir"
exec "$build/tools/tessora" "$@"
