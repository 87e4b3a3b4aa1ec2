#!/usr/bin/env bash
# Sets everything up and runs every test.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TESSORA_BUILD:-$root/build}
"$root/scripts/setup.sh"

jobs=$(nproc)
ctest --test-dir "$build" --output-on-failure -j "$jobs"
