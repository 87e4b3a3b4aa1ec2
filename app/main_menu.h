// The main menu: set up and run patterns, work on the rule, zoom, about and
// quit. Ends the program on Quit.
#pragma once

#include <cstdint>

[[noreturn]] void main_menu(int16_t chromosome);
