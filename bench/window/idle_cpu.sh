#!/usr/bin/env bash
# CPU use of tessora while a screen waits for a key, on a virtual X display:
# it starts in an empty directory, so the configuration-error screen waits
# for Enter (with a blinking cursor), and its CPU time is sampled from
# /proc/PID/stat over a few seconds. With "menu" the directory holds a rule
# and a pattern instead, and two Enters lead past the title screens to the
# main menu, which is then measured.
# Usage: idle_cpu.sh PATH/TO/tessora [SECONDS] [menu]
set -euo pipefail

program=$(realpath "$1")
seconds=${2:-10}
screen=${3:-error}
command -v Xvfb >/dev/null || { echo "idle_cpu: needs Xvfb (Debian xvfb)" >&2; exit 2; }
if [[ $screen == menu ]]; then
  command -v xdotool >/dev/null || { echo "idle_cpu: menu needs xdotool" >&2; exit 2; }
fi

dir=$(mktemp -d)
fifo=$dir/display
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
xvfb=$!
read -r -t 10 number <"$fifo"
cleanup() {
  kill "${tessora:-}" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT

mkdir "$dir/work"
if [[ $screen == menu ]]; then
  mkdir "$dir/work/rules" "$dir/work/patterns"
  touch "$dir/work/rules/X" "$dir/work/patterns/Y"
fi
(cd "$dir/work" && DISPLAY=:$number exec "$program") 2>/dev/null &
tessora=$!
sleep 1 # let it open the window and settle on the waiting screen
if [[ $screen == menu ]]; then
  DISPLAY=:$number xdotool search --sync --onlyvisible --name '^TESSORA' windowfocus --sync
  DISPLAY=:$number xdotool key --delay 300 Return Return
  sleep 1
fi

ticks() { awk '{ print $14 + $15 }' "/proc/$tessora/stat"; }
hz=$(getconf CLK_TCK)
start_ticks=$(ticks)
start_ns=$(date +%s%N)
sleep "$seconds"
end_ticks=$(ticks)
end_ns=$(date +%s%N)
awk -v t=$((end_ticks - start_ticks)) -v hz="$hz" -v screen="$screen" -v ns=$((end_ns - start_ns)) \
  'BEGIN { printf "idle " screen ": %.2f%% of one core over %.1f s\n", 100 * t / hz / (ns / 1e9), ns / 1e9 }'
