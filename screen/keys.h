// One-byte key codes of the program and the reader that makes them.
#pragma once

#include <cstdint>

// The codes of the extended keys lie in the control-character range, so the
// control character of the same value (Ctrl+P is 16) reads as that key.
constexpr uint8_t KEY_ENTER = 13;
constexpr uint8_t KEY_RIGHT = 16;
constexpr uint8_t KEY_LEFT = 17;
constexpr uint8_t KEY_PGUP = 24;
constexpr uint8_t KEY_PGDN = 25;
constexpr uint8_t KEY_ESC = 27;
constexpr uint8_t KEY_UP = 30;
constexpr uint8_t KEY_DOWN = 31;
constexpr uint8_t KEY_SPACE = 32;

// The next keystroke as a key code, or 0 when none is waiting; never waits.
// An extended key without a code of its own is consumed and reads as 0.
uint8_t read_key();
