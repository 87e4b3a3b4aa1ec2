#!/usr/bin/env bash
# Runs pace_bench headless, in a window on a virtual X display (Xvfb) and in
# a detached tmux terminal of 330 x 110 characters (the whole picture), one
# after the other, and prints their reports.
# Usage: pace.sh PATH/TO/pace_bench
set -euo pipefail

program=$(realpath "$1")
command -v xvfb-run >/dev/null || { echo "pace: needs xvfb-run (Debian xvfb)" >&2; exit 2; }
command -v tmux >/dev/null || { echo "pace: needs tmux" >&2; exit 2; }

dir=$(mktemp -d)
trap 'tmux -S "$dir/tmux" kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT

"$program" --benchmark_filter=Headless
xvfb-run -a -s "-screen 0 1024x768x24" "$program" --benchmark_filter=Window

# The terminal's report goes to a file: the terminal itself shows TESSORA.
tmux -S "$dir/tmux" -f /dev/null new-session -d -x 330 -y 110 \
  "$program --benchmark_filter=Terminal --benchmark_out=$dir/terminal.txt \
   --benchmark_out_format=console 2>$dir/terminal.err; touch $dir/done"
while [[ ! -e $dir/done ]]; do sleep 1; done
cat "$dir/terminal.txt"
