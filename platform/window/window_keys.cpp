#include "platform/window/window_keys.h"

#include "platform/display/cp437.h"
#include "platform/display/utf8.h"

#include <cstring>
#include <string_view>

namespace {

constexpr Keystroke extended(uint8_t scan) { return {0, scan}; }

// The BIOS scan codes of the letter keys, a to z, where a US keyboard has
// them.
constexpr uint8_t LETTER_SCAN[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The navigation keys, on the main block or (NumLock off) on the keypad.
bool navigation_stroke(SDL_Keycode sym, bool num_lock, Keystroke& key) {
  struct Nav {
    SDL_Keycode main, keypad;
    uint8_t scan;
  };
  static constexpr Nav NAV[] = {
      {SDLK_UP, SDLK_KP_8, 72},     {SDLK_DOWN, SDLK_KP_2, 80},     {SDLK_LEFT, SDLK_KP_4, 75},
      {SDLK_RIGHT, SDLK_KP_6, 77},  {SDLK_PAGEUP, SDLK_KP_9, 73},   {SDLK_PAGEDOWN, SDLK_KP_3, 81},
      {SDLK_HOME, SDLK_KP_7, 71},   {SDLK_END, SDLK_KP_1, 79},      {SDLK_INSERT, SDLK_KP_0, 82},
      {SDLK_DELETE, SDLK_KP_PERIOD, 83},
  };
  for (const Nav& nav : NAV) {
    if (sym == nav.main || (sym == nav.keypad && !num_lock)) {
      key = extended(nav.scan);
      return true;
    }
  }
  return false;
}

} // namespace

WindowHotkey window_hotkey(SDL_Keycode sym, uint16_t mod) {
  if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT)))
    return WindowHotkey::FULL_SCREEN;
  if (sym == SDLK_F10)
    return WindowHotkey::ASPECT_CORRECTION;
  if (sym == SDLK_F12)
    return WindowHotkey::SCREENSHOT;
  if (sym == SDLK_F5)
    return WindowHotkey::PACE_SLOWER;
  if (sym == SDLK_F6)
    return WindowHotkey::PACE_FASTER;
  if (sym == SDLK_F7)
    return WindowHotkey::PACE_UNLIMITED;
  return WindowHotkey::NONE;
}

KeydownStroke window_keydown_stroke(SDL_Keycode sym, uint16_t mod) {
  Keystroke key{};
  if (navigation_stroke(sym, (mod & KMOD_NUM) != 0, key))
    return {true, key, false};
  if (sym >= SDLK_F1 && sym <= SDLK_F9)
    return {true, extended(static_cast<uint8_t>(59 + (sym - SDLK_F1))), false};
  switch (sym) {
  case SDLK_RETURN:
  case SDLK_KP_ENTER:
    return {true, {13, 28}, false};
  case SDLK_ESCAPE:
    return {true, {27, 1}, false};
  case SDLK_BACKSPACE:
    return {true, {8, 14}, false};
  case SDLK_TAB:
    return {true, {9, 15}, false};
  case SDLK_SPACE:
    return {true, {32, 57}, true};
  default:
    break;
  }
  // Ctrl with a letter of the layout in force; with Alt too it is AltGr on
  // many layouts, which types a character instead.
  if ((mod & KMOD_CTRL) && !(mod & (KMOD_ALT | KMOD_MODE)) && sym >= SDLK_a && sym <= SDLK_z) {
    const int letter = sym - SDLK_a;
    return {true, {static_cast<uint8_t>(letter + 1), LETTER_SCAN[letter]}, true};
  }
  return {false, {}, false};
}

int window_text_strokes(const char* utf8, Keystroke* out, int max) {
  std::string_view text(utf8, std::strlen(utf8));
  int stored = 0;
  while (!text.empty() && stored < max) {
    const Utf8Char c = utf8_decode(text);
    text.remove_prefix(c.length);
    if (!c.valid)
      continue;
    if (const auto byte = cp437_from_unicode(c.code))
      out[stored++] = {*byte, 0};
  }
  return stored;
}
