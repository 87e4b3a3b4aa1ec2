// Key-script routes through the program's menus, for the tests that run the
// whole program.
#pragma once

#include <string>

// Start-up: the about screen (Enter), then the rule menu's entries.
inline const std::string ABOUT = "ENTER ";
inline const std::string CONWAY = "ENTER ";
inline const std::string HIGHLIFE = "DOWN ENTER ";
inline const std::string CUSTOMISE = "DOWN DOWN ENTER ";
inline const std::string LOAD_RULE = "DOWN DOWN DOWN ENTER ";
// To the main menu, with Conway's Life.
inline const std::string START = ABOUT + CONWAY;
// Main menu entries before the first setup (Continue cannot be chosen, so
// Down passes over it).
inline const std::string SETUP = "ENTER ";
inline const std::string SAVE_RULE = "DOWN ENTER ";
inline const std::string SPECIFY_RULE = "DOWN DOWN ENTER ";
inline const std::string DISPLAY_RULE = "DOWN DOWN DOWN ENTER ";
inline const std::string DISPLAY_USED = "DOWN DOWN DOWN DOWN ENTER ";
// The starting-pattern menu's entries.
inline const std::string DRAW = "ENTER ";
inline const std::string LOAD_PATTERN = "DOWN ENTER ";
