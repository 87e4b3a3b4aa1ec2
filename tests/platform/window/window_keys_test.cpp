#include "platform/window/window_keys.h"

#include "platform/front/hotkeys.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
  SDL_Keycode sym;
  uint16_t mod;
  bool present;
  uint8_t ch, scan;
  bool eats_text;
};

const KeyCase KEY_CASES[] = {
    // Navigation: extended keys (character byte 0) with the BIOS scan codes.
    {SDLK_UP, 0, true, 0, 72, false},
    {SDLK_DOWN, 0, true, 0, 80, false},
    {SDLK_LEFT, 0, true, 0, 75, false},
    {SDLK_RIGHT, 0, true, 0, 77, false},
    {SDLK_PAGEUP, 0, true, 0, 73, false},
    {SDLK_PAGEDOWN, 0, true, 0, 81, false},
    {SDLK_HOME, 0, true, 0, 71, false},
    {SDLK_END, 0, true, 0, 79, false},
    {SDLK_INSERT, 0, true, 0, 82, false},
    {SDLK_DELETE, 0, true, 0, 83, false},
    {SDLK_UP, KMOD_NUM | KMOD_LSHIFT, true, 0, 72, false},
    // The keypad navigates while NumLock is off; with it on, its digits come
    // as text.
    {SDLK_KP_8, 0, true, 0, 72, false},
    {SDLK_KP_2, 0, true, 0, 80, false},
    {SDLK_KP_4, 0, true, 0, 75, false},
    {SDLK_KP_6, 0, true, 0, 77, false},
    {SDLK_KP_9, 0, true, 0, 73, false},
    {SDLK_KP_3, 0, true, 0, 81, false},
    {SDLK_KP_7, 0, true, 0, 71, false},
    {SDLK_KP_1, 0, true, 0, 79, false},
    {SDLK_KP_0, 0, true, 0, 82, false},
    {SDLK_KP_PERIOD, 0, true, 0, 83, false},
    {SDLK_KP_8, KMOD_NUM, false, 0, 0, false},
    {SDLK_KP_PERIOD, KMOD_NUM, false, 0, 0, false},
    {SDLK_KP_5, 0, false, 0, 0, false},
    // Function keys F1 to F9.
    {SDLK_F1, 0, true, 0, 59, false},
    {SDLK_F5, 0, true, 0, 63, false},
    {SDLK_F9, 0, true, 0, 67, false},
    // Keys with a character byte.
    {SDLK_RETURN, 0, true, 13, 28, false},
    {SDLK_KP_ENTER, KMOD_NUM, true, 13, 28, false},
    {SDLK_ESCAPE, 0, true, 27, 1, false},
    {SDLK_BACKSPACE, 0, true, 8, 14, false},
    {SDLK_TAB, 0, true, 9, 15, false},
    {SDLK_SPACE, 0, true, 32, 57, true},
    {SDLK_SPACE, KMOD_LSHIFT, true, 32, 57, true},
    // Ctrl with a letter: 1 to 26, its text (if any) swallowed.
    {SDLK_a, KMOD_LCTRL, true, 1, 30, true},
    {SDLK_p, KMOD_RCTRL, true, 16, 25, true},
    {SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, true, 26, 44, true},
    // AltGr (Ctrl with Alt) types a character: that comes as text.
    {SDLK_q, KMOD_LCTRL | KMOD_RALT, false, 0, 0, false},
    {SDLK_q, KMOD_MODE, false, 0, 0, false},
    // Printable keys come as text; modifiers and digits with Ctrl give nothing.
    {SDLK_a, 0, false, 0, 0, false},
    {SDLK_a, KMOD_LSHIFT, false, 0, 0, false},
    {SDLK_1, KMOD_LCTRL, false, 0, 0, false},
    {SDLK_LSHIFT, KMOD_LSHIFT, false, 0, 0, false},
    {SDLK_NUMLOCKCLEAR, 0, false, 0, 0, false},
};

TEST(WindowKeys, KeydownTable) {
  for (const KeyCase& c : KEY_CASES) {
    SCOPED_TRACE(testing::Message() << SDL_GetKeyName(c.sym) << " mod " << c.mod);
    const KeydownStroke got = window_keydown_stroke(c.sym, c.mod);
    EXPECT_EQ(got.present, c.present);
    if (c.present) {
      EXPECT_EQ(got.key.ch, c.ch);
      EXPECT_EQ(got.key.scan, c.scan);
    }
    EXPECT_EQ(got.eats_text, c.eats_text);
  }
}

// The window's own keys are the keystrokes the hotkey table knows, with
// any modifier but Alt+Enter's.
TEST(WindowKeys, HotkeysAreTheTablesKeystrokes) {
  struct Case {
    SDL_Keycode sym;
    uint16_t mod;
    Hotkey hotkey;
  };
  const Case cases[] = {
      {SDLK_F11, 0, Hotkey::FULL_SCREEN},
      {SDLK_RETURN, KMOD_LALT, Hotkey::FULL_SCREEN},
      {SDLK_KP_ENTER, KMOD_RALT, Hotkey::FULL_SCREEN},
      {SDLK_F10, 0, Hotkey::ASPECT_CORRECTION},
      {SDLK_F12, KMOD_LSHIFT, Hotkey::SCREENSHOT},
      {SDLK_F4, 0, Hotkey::PLOT},
      {SDLK_F5, 0, Hotkey::PACE_SLOWER},
      {SDLK_F6, KMOD_LCTRL, Hotkey::PACE_FASTER},
      {SDLK_F7, 0, Hotkey::PACE_UNLIMITED},
      {SDLK_F8, 0, Hotkey::SNAPSHOT},
      {SDLK_F9, 0, Hotkey::RECORD},
      {SDLK_RETURN, 0, Hotkey::NONE},
      {SDLK_RETURN, KMOD_LCTRL, Hotkey::NONE},
      {SDLK_F3, 0, Hotkey::ZOOM_RESET},
      {SDLK_F2, 0, Hotkey::NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << SDL_GetKeyName(c.sym) << " mod " << c.mod);
    const KeydownStroke stroke = window_keydown_stroke(c.sym, c.mod);
    ASSERT_TRUE(stroke.present);
    EXPECT_EQ(hotkey_of(stroke.key), c.hotkey);
  }
}

TEST(WindowKeys, TextBecomesCodePage437) {
  struct Case {
    const char* utf8;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"a", {'a'}},
      {" ", {' '}},
      {"Z9~", {'Z', '9', '~'}},
      {"\xC3\xA9", {0x82}},                      // e acute
      {"\xC3\xB1\xC3\x9F", {0xA4, 0xE1}},        // n tilde, sharp s
      {"\xE2\x82\xAC", {}},                      // the euro sign: not on the page
      {"a\xE2\x82\xAC" "b", {'a', 'b'}},         // dropped, not replaced by '?'
      {"\xFF" "c", {'c'}},                       // not UTF-8
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    Keystroke keys[32];
    const int n = window_text_strokes(c.utf8, keys, 32);
    ASSERT_EQ(n, static_cast<int>(c.bytes.size()));
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(keys[i].ch, c.bytes[i]);
      EXPECT_EQ(keys[i].scan, 0);
    }
  }
  // Never more than the room given.
  Keystroke two[2];
  EXPECT_EQ(window_text_strokes("abcdef", two, 2), 2);
  EXPECT_EQ(two[1].ch, 'b');
}

} // namespace
