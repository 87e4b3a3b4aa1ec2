// The keystrokes of the PC's keyboard as its BIOS reports them: the
// character byte and scan code of each key TESSORA reads, and the name a key
// script gives it. Every backend turns its input into these, the program's
// key reader translates them, and the tests name keys by them.
#pragma once

#include "platform/keyboard.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace bios_key {
constexpr Keystroke ENTER{13, 28};
constexpr Keystroke ESC{27, 1};
constexpr Keystroke BACKSPACE{8, 14};
constexpr Keystroke TAB{9, 15};
constexpr Keystroke SPACE{32, 57};
// The extended keys: character byte 0.
constexpr Keystroke HOME{0, 71};
constexpr Keystroke UP{0, 72};
constexpr Keystroke PGUP{0, 73};
constexpr Keystroke LEFT{0, 75};
constexpr Keystroke RIGHT{0, 77};
constexpr Keystroke END{0, 79};
constexpr Keystroke DOWN{0, 80};
constexpr Keystroke PGDN{0, 81};
constexpr Keystroke INS{0, 82};
constexpr Keystroke DEL{0, 83};
} // namespace bios_key

// F1 to F12 (n is 1..12): F1..F10 have scan codes 59..68, F11 and F12 133
// and 134.
constexpr Keystroke bios_function_key(int n) {
  return {0, static_cast<uint8_t>(n <= 10 ? 58 + n : 122 + n)};
}

// Ctrl with a letter (index 0..25 for A..Z): the control character 1..26
// with the scan code of the letter's key, where a US keyboard has it (Ctrl+P
// is 16 with the scan code 25 of P).
constexpr Keystroke bios_ctrl_letter(int index) {
  constexpr uint8_t LETTER_SCAN[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                       49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  return {static_cast<uint8_t>(index + 1), LETTER_SCAN[index]};
}

// The named keys of key scripts, by upper-case name: ENTER, ESC, BKSP, TAB,
// SPACE, UP, DOWN, LEFT, RIGHT, PGUP, PGDN, HOME, END, INS, DEL, F1..F12.
struct BiosKeyName {
  std::string_view name;
  Keystroke key;
};
constexpr BiosKeyName BIOS_KEY_NAMES[] = {
    {"ENTER", bios_key::ENTER}, {"ESC", bios_key::ESC},     {"BKSP", bios_key::BACKSPACE},
    {"TAB", bios_key::TAB},     {"SPACE", bios_key::SPACE}, {"UP", bios_key::UP},
    {"DOWN", bios_key::DOWN},   {"LEFT", bios_key::LEFT},   {"RIGHT", bios_key::RIGHT},
    {"PGUP", bios_key::PGUP},   {"PGDN", bios_key::PGDN},   {"HOME", bios_key::HOME},
    {"END", bios_key::END},     {"INS", bios_key::INS},     {"DEL", bios_key::DEL},
    {"F1", bios_function_key(1)},   {"F2", bios_function_key(2)},   {"F3", bios_function_key(3)},
    {"F4", bios_function_key(4)},   {"F5", bios_function_key(5)},   {"F6", bios_function_key(6)},
    {"F7", bios_function_key(7)},   {"F8", bios_function_key(8)},   {"F9", bios_function_key(9)},
    {"F10", bios_function_key(10)}, {"F11", bios_function_key(11)}, {"F12", bios_function_key(12)},
};

// The key of an upper-case name above, if it is one.
constexpr std::optional<Keystroke> bios_key_named(std::string_view name) {
  for (const BiosKeyName& named : BIOS_KEY_NAMES)
    if (named.name == name)
      return named.key;
  return std::nullopt;
}
