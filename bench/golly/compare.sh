#!/usr/bin/env bash
# Whole tessora-script runs against Golly's bgolly (the better of its
# QuickLife and HashLife) on the same pattern, rule, bounded plane and
# number of generations; best of three wall-clock times each. The bit
# engine runs on each instruction set the processor has (TESSORA_SIMD caps
# it at each name in turn; a cap that leaves the same target as the one
# before is not run again), the lists engine once. A case fails, and the
# script with it, when a program's status is not 0 or TESSORA's final
# population differs from Golly's. Skips with a note when bgolly is not
# installed (Debian package golly).
#
#   bench/golly/compare.sh [BUILD_DIR]      (default: build)
#   SIMD="AVX2 SSE4" bench/golly/compare.sh (only those caps)
#   CASES="soup-1000 glider" bench/golly/compare.sh (only those cases)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
if ! command -v bgolly >/dev/null; then
  echo "compare: bgolly not found (apt-get install golly); no comparison run"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tessora-golly.XXXXXX")
trap 'rm -rf "$work"' EXIT
script=$build/tools/tessora-script
failed=0

fail() {
  echo "compare: FAILED $*" >&2
  failed=1
}

# Best of three runs of a command, in seconds; empty when a run's status
# is not 0. The clock is the shell's own: reading it through date would add
# the starting of a date process (about a millisecond) to every time.
best_of_three() {
  local best="" start end took
  for _ in 1 2 3; do
    start=${EPOCHREALTIME//[!0-9]/}
    "$@" >/dev/null 2>&1 || return 0
    end=${EPOCHREALTIME//[!0-9]/}
    took=$((end - start))
    if [ -z "$best" ] || [ "$took" -lt "$best" ]; then best=$took; fi
  done
  awk -v us="$best" 'BEGIN { printf "%.4f", us / 1e6 }'
}

# The population bgolly reports after its last generation (its lines are
# "generation: population", with thousands separated by commas).
golly_population() {
  local algorithm=$1 rule=$2 generations=$3 file=$4 last
  last=$(bgolly -a "$algorithm" -r "$rule" -m "$generations" "$file" | tail -n 1 | tr -d ,) || return 1
  [ "${last%%:*}" = "$generations" ] || return 1
  echo "${last#*: }"
}

# TESSORA's population after the generation, from its statistics (a line
# "generation,cells,births,deaths" for each), in a run of its own. (Leaving
# the run screen for the menu computes one more.)
tessora_population() {
  local generations=$1 dir=$2 keys=$3
  shift 3
  "$script" "$@" --dir "$dir" --keys "$keys" --stats "$work/stats.csv" >/dev/null 2>&1 || return 1
  awk -F, -v g="$generations" '$1 == g { print $2 }' "$work/stats.csv"
}

# The caps to run: each distinct target the processor has.
targets=()
for cap in ${SIMD:-AVX3_DL AVX3 AVX2 SSE4 SSSE3 EMU128 SCALAR}; do
  target=$(TESSORA_SIMD=$cap "$build/bench/golly/golly_cases" --target) || {
    fail "TESSORA_SIMD=$cap"
    continue
  }
  [ "$target" = "$cap" ] && targets+=("$cap")
done

# shellcheck source=tessora_keys.sh
. "$root/bench/golly/tessora_keys.sh"

printf '%-18s %6s %7s %10s %10s %10s %10s %8s\n' case gens simd bits/s lists/s quick/s hash/s bits/golly
while read -r name generations dir rule; do
  if [ -n "${CASES:-}" ] && [[ " $CASES " != *" $name "* ]]; then continue; fi
  tessora_keys_quit "$generations" >"$dir/keys"
  pattern=$dir/patterns/CASE.LIF
  quick=$(best_of_three bgolly -q -q -a QuickLife -r "$rule" -m "$generations" "$pattern")
  hash=$(best_of_three bgolly -q -q -a HashLife -r "$rule" -m "$generations" "$pattern")
  golly=$(golly_population QuickLife "$rule" "$generations" "$pattern") || golly=""
  [ -n "$quick" ] && [ -n "$hash" ] && [ -n "$golly" ] || {
    fail "$name: bgolly did not run the case"
    continue
  }
  [ "$(golly_population HashLife "$rule" "$generations" "$pattern" || true)" = "$golly" ] ||
    fail "$name: HashLife's population differs from QuickLife's $golly"
  lists=$(best_of_three "$script" --engine lists --dir "$dir" --keys "$dir/keys")
  cells=$(tessora_population "$generations" "$dir" "$dir/keys" --engine lists || true)
  [ -n "$lists" ] || fail "$name: lists: tessora-script's status was not 0"
  [ "$cells" = "$golly" ] || fail "$name: lists: population ${cells:-unknown}, Golly's $golly"
  for target in "${targets[@]}"; do
    bits=$(TESSORA_SIMD=$target best_of_three "$script" --engine bits --dir "$dir" --keys "$dir/keys")
    cells=$(TESSORA_SIMD=$target tessora_population "$generations" "$dir" "$dir/keys" --engine bits || true)
    [ -n "$bits" ] || fail "$name: $target: tessora-script's status was not 0"
    [ "$cells" = "$golly" ] || fail "$name: $target: population ${cells:-unknown}, Golly's $golly"
    awk -v n="$name" -v g="$generations" -v t="$target" -v b="${bits:-0}" -v l="${lists:-0}" -v q="$quick" -v h="$hash" 'BEGIN {
      golly = q < h ? q : h
      printf "%-18s %6d %7s %10.4f %10.4f %10.4f %10.4f %8.2f\n", n, g, t, b, l, q, h, b / golly }'
  done
done < <("$build/bench/golly/golly_cases" "$work")
exit "$failed"
