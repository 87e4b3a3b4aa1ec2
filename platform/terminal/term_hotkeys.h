// The keys the terminal front end keeps for itself: they never reach the
// program (which ignores function keys anyway). One table, so more keys
// are added in one place.
#pragma once

#include "platform/keyboard.h"

enum class TermHotkey {
  NONE,
  PACE_SLOWER,    // F5
  PACE_FASTER,    // F6
  PACE_UNLIMITED, // F7: unlimited and back
};

// The hotkey a keystroke from the terminal is, or NONE.
TermHotkey term_hotkey(Keystroke key);
