// The program's entry: every executable hands it to platform_run.
#pragma once

// Checks the data directories, shows the about screen, lets the user choose
// the rule and runs the main menu until Quit (or a fatal error) ends the
// program.
void tessora_main();

// The start-up's test of the working directory: both data directories hold
// an ordinary file (patterns is tested first, rules only when patterns
// passes). When it fails, tessora_main shows the configuration error.
bool tessora_data_directories_usable();
