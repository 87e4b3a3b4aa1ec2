// The two option menus that the main menu (and the start-up) open.
#pragma once

#include <cstdint>

// Lets the user choose how the rule is set and applies it to the chromosome;
// false when the chosen entry left it as it was (a rule file refused).
bool user_if_specify_chromosome(int16_t chromosome);
// Lets the user set up a starting pattern; returns the number of cells it
// seeded into the update list.
uint16_t user_if_select_starting_pattern();
