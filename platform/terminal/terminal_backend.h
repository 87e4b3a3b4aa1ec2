// TESSORA in a text terminal, for machines without a display (over ssh, for
// instance).
#pragma once

// Runs the program's entry with the terminal as its display and keyboard,
// its runs paced at `speed` (generations a second, or PACE_UNLIMITED), and
// returns its exit status. When standard input or output is not a terminal
// it prints a one-line message to standard error and returns 1.
int run_in_terminal(void (*entry)(), int speed);
