// The program's entry: every executable hands it to platform_run.
#pragma once

// Checks the data directories, shows the about screen, lets the user choose
// the rule and runs the main menu until Quit (or a fatal error) ends the
// program.
void tessora_main();
