#!/usr/bin/env bash
# Sets everything up and runs every test: the web edition built
# (build-web/, when Emscripten is installed) so that the suite drives it in
# headless Chromium, the whole suite in the normal
# build (build/), the whole suite again with AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer in a clang build
# (build-asan/), then every fuzz target for a bounded time.
#
# TESSORA_BUILD, TESSORA_ASAN_BUILD and TESSORA_WEB_BUILD choose the build
# directories (TESSORA_WEB_BUILD=none skips the web edition),
# TESSORA_FUZZ_SECONDS the time of each fuzz target (30; 0 skips fuzzing).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TESSORA_BUILD:-$root/build}
asan_build=${TESSORA_ASAN_BUILD:-$root/build-asan}
fuzz_seconds=${TESSORA_FUZZ_SECONDS:-30}
jobs=$(nproc)

# Each phase reports how long it took, so a slow CI shows where.
phase_start=$SECONDS
phase_done() {
  echo "test: $1 took $((SECONDS - phase_start)) s"
  phase_start=$SECONDS
}

# Both builds make every warning an error, so a warning fails the run.
TESSORA_WERROR=ON "$root/scripts/setup.sh"
phase_done "set-up and build"
if [ "${TESSORA_WEB_BUILD:-}" != none ] && command -v emcmake >/dev/null; then
  "$root/scripts/build-web.sh"
  phase_done "web build"
fi
ctest --test-dir "$build" --output-on-failure -j "$jobs"
phase_done "tests"

echo "test: sanitizer build in $asan_build"
cmake -S "$root" -B "$asan_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTESSORA_SANITIZE=ON -DTESSORA_FUZZ=ON -DTESSORA_BENCH=OFF -DTESSORA_WERROR=ON >/dev/null
cmake --build "$asan_build"
phase_done "sanitizer build"

# Every report ends the process that has it (halt and abort), and is also
# written to a file: a report in a child process whose status a test does
# not look at (the program inside tmux, say) still fails the run.
reports=$(mktemp -d "${TMPDIR:-/tmp}/tessora-sanitizer-reports.XXXXXX")
trap 'rm -rf "$reports"' EXIT
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1:log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
# Full stacks, so that the suppressions can recognise the libraries.
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan_suppressions.txt:fast_unwind_on_malloc=0:print_suppressions=0"

status=0
ctest --test-dir "$asan_build" --output-on-failure -j "$jobs" || status=$?
if compgen -G "$reports/*" >/dev/null; then
  echo "test: sanitizer reports:" >&2
  for report in "$reports"/*; do
    echo "--- $(basename "$report")" >&2
    cat "$report" >&2
  done
  status=1
fi
[ "$status" -eq 0 ] || exit "$status"
phase_done "tests under the sanitizers"

if [ "$fuzz_seconds" -gt 0 ]; then
  echo "test: fuzzing, $fuzz_seconds s each"
  # The fuzzers' own reports go to their logs, which fuzz.sh shows.
  ASAN_OPTIONS=${ASAN_OPTIONS%%:log_path=*} UBSAN_OPTIONS=${UBSAN_OPTIONS%%:log_path=*} \
    "$root/scripts/fuzz.sh" "$asan_build" "$fuzz_seconds"
  phase_done "fuzzing"
fi
echo "test: all passed in $SECONDS s"
