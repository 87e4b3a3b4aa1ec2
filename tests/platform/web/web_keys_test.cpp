// What the page's key mapping does beyond the key table every backend
// shares (tests/platform/bios_keys_test.cpp): modifiers, keys the PC lacks,
// and the page's hotkeys as keystrokes.
#include "platform/web/web_keys.h"

#include "platform/front/hotkeys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct KeyCase {
  std::string key;
  bool ctrl, alt;
  std::optional<Keystroke> stroke;
};

bool same(const std::optional<Keystroke>& a, const std::optional<Keystroke>& b) {
  return a.has_value() == b.has_value() && (!a || (a->ch == b->ch && a->scan == b->scan));
}

TEST(WebKeys, ModifiersAndKeysThePcLacks) {
  const KeyCase cases[] = {
      // Ctrl with anything but a letter gives nothing; Ctrl with Alt is
      // AltGr typing.
      {"1", true, false, std::nullopt},
      {"Enter", true, false, Keystroke{13, 28}},
      {"@", true, true, Keystroke{'@', 0}},
      // A character typed with Alt (Option) is the character.
      {"\xC2\xA3", false, true, Keystroke{0x9C, 0}}, // £
      {"\xE2\x82\xAC", false, false, std::nullopt},   // € is not in code page 437
      {"Shift", false, false, std::nullopt},
      {"Dead", false, false, std::nullopt},
      {"F13", false, false, std::nullopt},
      {"", false, false, std::nullopt},
      {"\xFF", false, false, std::nullopt},
  };
  for (const KeyCase& c : cases)
    EXPECT_TRUE(same(web_key_stroke(c.key, c.ctrl, c.alt), c.stroke)) << "key \"" << c.key << "\"";
}

// The page's own keys are the keystrokes the hotkey table knows.
TEST(WebKeys, HotkeysAreTheTablesKeystrokes) {
  struct HotkeyCase {
    const char* key;
    bool alt;
    Hotkey hotkey;
  };
  const HotkeyCase cases[] = {
      {"F5", false, Hotkey::PACE_SLOWER},      {"F6", false, Hotkey::PACE_FASTER},
      {"F7", false, Hotkey::PACE_UNLIMITED},   {"F10", false, Hotkey::ASPECT_CORRECTION},
      {"F11", false, Hotkey::FULL_SCREEN},     {"Enter", true, Hotkey::FULL_SCREEN},
      {"F12", false, Hotkey::SCREENSHOT},      {"Enter", false, Hotkey::NONE},
      {"F4", false, Hotkey::PLOT},             {"a", false, Hotkey::NONE},
  };
  for (const HotkeyCase& c : cases) {
    const auto stroke = web_key_stroke(c.key, false, c.alt);
    ASSERT_TRUE(stroke) << c.key;
    EXPECT_EQ(hotkey_of(*stroke), c.hotkey) << c.key << (c.alt ? " with Alt" : "");
  }
}

} // namespace
