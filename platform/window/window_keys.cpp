/*
 * Turns SDL key presses and typed text into BIOS keystrokes, in two halves that complement each
 * other. A press is tried as a navigation key, a function key, a fixed key and then Ctrl with a
 * letter. A press that matches none is reported as absent, which leaves its character to the text
 * half.
 */
#include "platform/window/window_keys.h"

#include "platform/bios_keys.h"
#include "platform/display/cp437.h"
#include "platform/display/utf8.h"
#include "platform/front/hotkeys.h"

#include <cstring>
#include <string_view>

namespace {

// The navigation keys, on the main block or (NumLock off) on the keypad.
bool navigation_stroke(SDL_Keycode sym, bool num_lock, Keystroke& key) {
  struct Nav {
    SDL_Keycode main, keypad;
    Keystroke key;
  };
  static constexpr Nav NAV[] = {
      {SDLK_UP, SDLK_KP_8, bios_key::UP},         {SDLK_DOWN, SDLK_KP_2, bios_key::DOWN},
      {SDLK_LEFT, SDLK_KP_4, bios_key::LEFT},     {SDLK_RIGHT, SDLK_KP_6, bios_key::RIGHT},
      {SDLK_PAGEUP, SDLK_KP_9, bios_key::PGUP},   {SDLK_PAGEDOWN, SDLK_KP_3, bios_key::PGDN},
      {SDLK_HOME, SDLK_KP_7, bios_key::HOME},     {SDLK_END, SDLK_KP_1, bios_key::END},
      {SDLK_INSERT, SDLK_KP_0, bios_key::INS},    {SDLK_DELETE, SDLK_KP_PERIOD, bios_key::DEL},
  };
  for (const Nav& nav : NAV) {
    // With NumLock off keypad 8 is Up; with it on nothing matches here, so the digit is left to
    // text input.
    if (sym == nav.main || (sym == nav.keypad && !num_lock)) {
      key = nav.key;
      return true;
    }
  }
  return false;
}

} // namespace

KeydownStroke window_keydown_stroke(SDL_Keycode sym, uint16_t mod) {
  Keystroke key{};
  if (navigation_stroke(sym, (mod & KMOD_NUM) != 0, key))
    return {true, key, false};
  // SDL numbers F1 to F12 consecutively, so F3 gives 1 + 2 = 3.
  if (sym >= SDLK_F1 && sym <= SDLK_F12)
    return {true, bios_function_key(1 + (sym - SDLK_F1)), false};
  switch (sym) {
  case SDLK_RETURN:
  case SDLK_KP_ENTER:
    return {true, (mod & KMOD_ALT) ? HOTKEY_ALT_ENTER : bios_key::ENTER, false};
  case SDLK_ESCAPE:
    return {true, bios_key::ESC, false};
  case SDLK_BACKSPACE:
    return {true, bios_key::BACKSPACE, false};
  case SDLK_TAB:
    return {true, bios_key::TAB, false};
  case SDLK_SPACE:
    return {true, bios_key::SPACE, true};
  default:
    break;
  }
  // Ctrl with a letter of the layout in force; with Alt too it is AltGr on
  // many layouts, which types a character instead.
  if ((mod & KMOD_CTRL) && !(mod & (KMOD_ALT | KMOD_MODE)) && sym >= SDLK_a && sym <= SDLK_z) {
    // The letter index counts from 0, so Ctrl+C passes 2.
    return {true, bios_ctrl_letter(sym - SDLK_a), true};
  }
  return {false, {}, false};
}

int window_text_strokes(const char* utf8, Keystroke* out, int max) {
  std::string_view text(utf8, std::strlen(utf8));
  int stored = 0;
  while (!text.empty() && stored < max) {
    const Utf8Char c = utf8_decode(text);
    // Consumed before the validity test, so malformed bytes are skipped too; the loop ends only if
    // length is at least 1 even for those.
    text.remove_prefix(c.length);
    if (!c.valid)
      continue;
    if (const auto byte = cp437_from_unicode(c.code))
      out[stored++] = {*byte, 0};
  }
  return stored;
}
