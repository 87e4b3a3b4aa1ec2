#!/usr/bin/env bash
# What a whole tessora-script run costs besides the engine: perf stat's
# elapsed time and page faults of a run of 1 generation (start-up, the
# menus, loading the rule and pattern, ending) and of 10,000 generations of
# the R-pentomino case of golly_cases, and of an empty process (/bin/true)
# for what the operating system alone costs to start one. Each is measured
# ROUNDS times (5) as the mean of 50 runs, pinned to one core; the median
# and the range of the rounds are shown. The last line is what each
# generation after the first costs the whole process, to set beside the
# engine's own figure (build/bench/engine/engine_bench
# --benchmark_filter=RPentomino10000/0).
#
#   bench/golly/startup.sh [BUILD_DIR [CORE]]      (default: build, core 1)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
core=${2:-1}
rounds=${ROUNDS:-5}
if ! command -v perf >/dev/null; then
  echo "startup: perf not found (apt-get install linux-perf); nothing measured"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tessora-startup.XXXXXX")
trap 'rm -rf "$work"' EXIT
# shellcheck source=tessora_keys.sh
. "$root/bench/golly/tessora_keys.sh"
"$build/bench/golly/golly_cases" "$work" >"$work/cases"
dir=$(awk '$1 == "r-pentomino-10000" { print $3 }' "$work/cases")
tessora_keys 1 >"$work/keys-1"
tessora_keys 10000 >"$work/keys-10000"

# One round: "page-faults milliseconds", the means of 50 runs. (A run ends
# with status 3, its keys run out.) The time is perf's own clock of the
# runs: its duration_time event now and then averages to nonsense.
round() {
  { taskset -c "$core" perf stat -r 50 -e page-faults "$@" 2>&1 >/dev/null || true; } |
    awk '$2 == "page-faults" { faults = $1 } /seconds time elapsed/ { seconds = $1 }
         END { printf "%d %.3f\n", faults, seconds * 1000 }'
}

# Rounds of a command: "median-ms min-ms max-ms faults".
measure() {
  local i
  for ((i = 0; i < rounds; ++i)); do round "$@"; done |
    sort -k2 -n | awk '{ ms[NR] = $2; faults = $1 }
      END { printf "%.3f %.3f %.3f %d\n", ms[int((NR + 1) / 2)], ms[1], ms[NR], faults }'
}

printf '%-36s %10s %16s %12s\n' run 'median ms' 'range ms' 'page faults'
show() {
  local name=$1 median low high faults
  read -r median low high faults
  printf '%-36s %10s %16s %12s\n' "$name" "$median" "$low-$high" "$faults"
  echo "$median" >"$work/$2"
}
measure /bin/true | show "empty process (/bin/true)" empty
script=("$build/tools/tessora-script" --dir "$dir" --keys)
measure "${script[@]}" "$work/keys-1" | show "tessora-script, 1 generation" one
measure "${script[@]}" "$work/keys-10000" | show "tessora-script, 10,000 generations" many
awk -v one="$(cat "$work/one")" -v many="$(cat "$work/many")" 'BEGIN {
  printf "each generation after the first: %.3f us\n", (many - one) * 1000 / 9999 }'
