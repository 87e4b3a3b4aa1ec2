#!/usr/bin/env bash
# Sets everything up and starts TESSORA on a copy of the bundled demo
# directory (demo-run/), so that saved rules never change the source tree.
# With --web: builds the web edition and serves it on 127.0.0.1 instead
# (port 8000, or $TESSORA_WEB_PORT) until interrupted.
set -euo pipefail

usage() {
  cat <<'USAGE'
usage: scripts/run.sh [--web] [tessora's options]

Installs what is missing, builds, and starts TESSORA (a window, else the
terminal) on demo-run/, a copy of the bundled demo directory that keeps what
you save; the arguments go on to TESSORA (build/tools/tessora --help lists
them).
  --web       builds the web edition instead and serves it on 127.0.0.1
  -h, --help  this text, with nothing installed or built

Environment:
  TESSORA_BUILD      the build directory (default build/)
  TESSORA_DIR        the working directory to start in (default demo-run/)
  TESSORA_WEB_BUILD  the web edition's build directory (default build-web/)
  TESSORA_WEB_PORT   the port the web edition is served on (default 8000)
  TESSORA_JOBS       parallel jobs of the web edition's build (default: ninja's)
USAGE
}
for arg in "$@"; do
  case $arg in
    --) break ;;
    -h | --help) usage; exit 0 ;;
  esac
done

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TESSORA_BUILD:-$root/build}
"$root/scripts/setup.sh"

if [ "${1:-}" = --web ]; then
  web_build=${TESSORA_WEB_BUILD:-$root/build-web}
  "$root/scripts/build-web.sh"
  port=${TESSORA_WEB_PORT:-8000}
  echo "run: TESSORA is at http://127.0.0.1:$port/tessora.html (Ctrl+C stops the server)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$web_build"
fi

run_dir=${TESSORA_DIR:-$root/demo-run}
mkdir -p "$run_dir"
# Adds demo files that are missing; keeps what the user saved or changed.
for sub in rules patterns; do
  mkdir -p "$run_dir/$sub"
  cp -rn "$build/demo/$sub/." "$run_dir/$sub/"
done
cd "$run_dir"
exec "$build/tools/tessora" "$@"
