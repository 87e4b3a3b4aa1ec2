#!/usr/bin/env bash
# Whole tessora-script runs against Golly's bgolly (the better of its
# QuickLife and HashLife) on the same pattern, rule, bounded plane and
# number of generations; best of three wall-clock times each. Skips with a
# note when bgolly is not installed (Debian package golly).
#
#   bench/golly/compare.sh [BUILD_DIR]      (default: build)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
if ! command -v bgolly >/dev/null; then
  echo "compare: bgolly not found (apt-get install golly); no comparison run"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tessora-golly.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Best of three runs of a command, in seconds. The clock is the shell's
# own: reading it through date would add the starting of a date process
# (about a millisecond) to every time.
best_of_three() {
  local best="" start end took
  for _ in 1 2 3; do
    start=${EPOCHREALTIME//[!0-9]/}
    "$@" >/dev/null 2>&1 || true
    end=${EPOCHREALTIME//[!0-9]/}
    took=$((end - start))
    if [ -z "$best" ] || [ "$took" -lt "$best" ]; then best=$took; fi
  done
  awk -v us="$best" 'BEGIN { printf "%.4f", us / 1e6 }'
}

# shellcheck source=tessora_keys.sh
. "$root/bench/golly/tessora_keys.sh"

printf '%-18s %6s %10s %10s %10s %10s %8s\n' case gens bits/s lists/s quick/s hash/s bits/golly
"$build/bench/golly/golly_cases" "$work" | while read -r name generations dir rule; do
  tessora_keys "$generations" >"$dir/keys"
  bits=$(best_of_three "$build/tools/tessora-script" --engine bits --dir "$dir" --keys "$dir/keys")
  lists=$(best_of_three "$build/tools/tessora-script" --engine lists --dir "$dir" --keys "$dir/keys")
  quick=$(best_of_three bgolly -q -q -a QuickLife -r "$rule" -m "$generations" "$dir/patterns/CASE.LIF")
  hash=$(best_of_three bgolly -q -q -a HashLife -r "$rule" -m "$generations" "$dir/patterns/CASE.LIF")
  awk -v n="$name" -v g="$generations" -v b="$bits" -v l="$lists" -v q="$quick" -v h="$hash" 'BEGIN {
    golly = q < h ? q : h
    printf "%-18s %6d %10.4f %10.4f %10.4f %10.4f %8.2f\n", n, g, b, l, q, h, b / golly }'
done
