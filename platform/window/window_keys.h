// From SDL's key events to what the PC's BIOS reports (the window's own
// keys among them, as platform/front/hotkeys.h looks them up). Pure
// functions of the event's fields, so they are table-tested.
#pragma once

#include "platform/keyboard.h"

#include <SDL_keyboard.h>

#include <cstdint>

struct KeydownStroke {
  bool present;   // false: the key gives nothing, or only its text input
  Keystroke key;
  // The key also produces a text input event (Space, Ctrl with a letter on
  // some systems) that must not be delivered a second time.
  bool eats_text;
};

// The keystroke of a key press (or a repeat of a held key), from its
// layout-dependent key and the modifiers held. Printable characters other
// than Space come from text input instead (window_text_strokes).
KeydownStroke window_keydown_stroke(SDL_Keycode sym, uint16_t mod);

// The keystrokes of a text input event (UTF-8): each character that code
// page 437 has becomes its byte with scan code 0; any other is dropped, as a
// PC keyboard cannot type it. Returns how many were stored (at most max).
int window_text_strokes(const char* utf8, Keystroke* out, int max);
