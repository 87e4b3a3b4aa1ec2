#!/usr/bin/env bash
# Runs every fuzz target of a TESSORA_FUZZ build for a bounded time on a
# working copy of its seed corpus (the repository is never written), a few
# at a time, and fails if any of them finds a crash, a sanitizer report or a
# broken check. Usage: scripts/fuzz.sh BUILD_DIR [SECONDS_EACH]
# Inputs that failed are kept in BUILD_DIR/fuzz-failures/.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:?usage: fuzz.sh BUILD_DIR [SECONDS_EACH]}
seconds=${2:-30}
parallel=${TESSORA_FUZZ_JOBS:-$(nproc)}

: "${ASAN_OPTIONS:=halt_on_error=1:abort_on_error=1:detect_leaks=1}"
: "${UBSAN_OPTIONS:=halt_on_error=1:abort_on_error=1:print_stacktrace=1}"
export ASAN_OPTIONS UBSAN_OPTIONS

work=$(mktemp -d "${TMPDIR:-/tmp}/tessora-fuzz-run.XXXXXX")
trap 'rm -rf "$work"' EXIT

# One target for each seed corpus; one left out of the build (the window's,
# in a build without the window backend) is skipped.
targets=()
for corpus in "$root"/tests/fuzz/corpus/*/; do
  name=$(basename "$corpus")
  if [ -x "$build/tests/fuzz/$name" ]; then
    targets+=("$name")
  else
    echo "fuzz: $name is not built in $build, skipped" >&2
  fi
done
if ((${#targets[@]} == 0)); then
  echo "fuzz: no fuzz targets in $build (configure with -DTESSORA_FUZZ=ON)" >&2
  exit 1
fi

run_one() {
  local name=$1
  local binary=$build/tests/fuzz/$name
  mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
  cp -r "$root/tests/fuzz/corpus/$name/." "$work/$name/corpus/"
  # -rss_limit_mb: a target whose memory grows without bound fails too.
  local status=0
  "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/$name/artifacts/" "$work/$name/corpus" >"$work/$name/log" 2>&1 || status=$?
  echo "$status" >"$work/$name/status"
}

for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  run_one "$name" &
done
wait

failed=0
printf '%-20s %12s %12s %10s\n' target executions per_second corpus
for name in "${targets[@]}"; do
  log=$work/$name/log
  status=$(cat "$work/$name/status" 2>/dev/null || echo "no status")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  units=$(find "$work/$name/corpus" -type f | wc -l)
  printf '%-20s %12s %12s %10s\n' "$name" "${runs:-?}" "${speed:-?}" "$units"
  if [ "$status" != 0 ]; then
    failed=1
    echo "fuzz: $name failed (status $status); the end of its log:" >&2
    tail -n 40 "$log" >&2
    mkdir -p "$build/fuzz-failures/$name"
    cp -r "$work/$name/artifacts/." "$build/fuzz-failures/$name/"
    echo "fuzz: the failing input is in $build/fuzz-failures/$name/" >&2
  fi
done
exit "$failed"
