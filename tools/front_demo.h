// A word for whoever started a front end where the program finds no rule and
// pattern files: the configuration error it shows says what is missing, not
// where the demo directory is.
#pragma once

// Whether the working directory lacks the data directories the program
// needs; asked before the program runs, as its start-up asks.
bool front_demo_missing();

// One line on standard error naming the demo directory of this build and
// scripts/run.sh, which starts TESSORA on a copy of it.
void front_demo_note(const char* name);
