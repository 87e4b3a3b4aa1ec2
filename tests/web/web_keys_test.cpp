// The browser's key events become the keystrokes the window gives for the
// same keys; the page keeps its hotkeys.
#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One row of the keystroke table: the browser's key value, as a name or as UTF-8 text, with its
// modifiers. An empty stroke means the key must give nothing.
struct KeyCase {
  std::string key;
  bool ctrl, alt;
  std::optional<Keystroke> stroke;
};

// Two empty strokes count as equal. The presence check comes first, so b is dereferenced only once
// both are known to hold a value.
bool same(const std::optional<Keystroke>& a, const std::optional<Keystroke>& b) {
  return a.has_value() == b.has_value() && (!a || (a->ch == b->ch && a->scan == b->scan));
}

TEST(WebKeys, KeyValuesBecomeBiosKeystrokes) {
  // Named keys carry a scan code, with ch 0 where they type no character; function keys count up
  // from F1, so F9 is 59 + 8 = 67. Plain characters have scan 0, except the space. Ctrl gives a
  // letter its place in the alphabet, q being 17 and P 16, and keeps a scan code.
  const KeyCase cases[] = {
      {"Enter", false, false, Keystroke{13, 28}},
      {"Escape", false, false, Keystroke{27, 1}},
      {"Backspace", false, false, Keystroke{8, 14}},
      {"Tab", false, false, Keystroke{9, 15}},
      {" ", false, false, Keystroke{32, 57}},
      {"ArrowUp", false, false, Keystroke{0, 72}},
      {"ArrowDown", false, false, Keystroke{0, 80}},
      {"ArrowLeft", false, false, Keystroke{0, 75}},
      {"ArrowRight", false, false, Keystroke{0, 77}},
      {"PageUp", false, false, Keystroke{0, 73}},
      {"PageDown", false, false, Keystroke{0, 81}},
      {"Home", false, false, Keystroke{0, 71}},
      {"End", false, false, Keystroke{0, 79}},
      {"Insert", false, false, Keystroke{0, 82}},
      {"Delete", false, false, Keystroke{0, 83}},
      {"F1", false, false, Keystroke{0, 59}},
      {"F9", false, false, Keystroke{0, 67}},
      // Ctrl with a letter, either case; Ctrl with Alt is AltGr typing.
      {"q", true, false, Keystroke{17, 16}},
      {"P", true, false, Keystroke{16, 25}},
      {"1", true, false, std::nullopt},
      {"@", true, true, Keystroke{'@', 0}},
      // Printable characters as code page 437 bytes; others give nothing.
      {"a", false, false, Keystroke{'a', 0}},
      {"Z", false, false, Keystroke{'Z', 0}},
      {"\xC3\xA9", false, false, Keystroke{0x82, 0}}, // é
      {"\xC2\xA3", false, true, Keystroke{0x9C, 0}},  // £ typed with Option
      {"\xE2\x82\xAC", false, false, std::nullopt},   // € is not in code page 437
      {"Shift", false, false, std::nullopt},
      {"Dead", false, false, std::nullopt},
      {"F13", false, false, std::nullopt},
      {"", false, false, std::nullopt},
      {"\xFF", false, false, std::nullopt},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a failure.
  for (const KeyCase& c : cases)
    EXPECT_TRUE(same(web_key_stroke(c.key, c.ctrl, c.alt), c.stroke)) << "key \"" << c.key << "\"";
}

TEST(WebKeys, HotkeysStayWithThePage) {
  struct HotkeyCase {
    const char* key;
    bool alt;
    WebHotkey hotkey;
  };
  // Enter appears twice because only Alt makes it a hotkey; the other NONE rows check that
  // neighbouring keys are not claimed.
  const HotkeyCase cases[] = {
      {"F5", false, WebHotkey::SLOWER},        {"F6", false, WebHotkey::FASTER},
      {"F7", false, WebHotkey::UNLIMITED},     {"F10", false, WebHotkey::ASPECT_CORRECTION},
      {"F11", false, WebHotkey::FULL_SCREEN},  {"Enter", true, WebHotkey::FULL_SCREEN},
      {"F12", false, WebHotkey::SCREENSHOT},   {"Enter", false, WebHotkey::NONE},
      {"F4", false, WebHotkey::NONE},          {"a", false, WebHotkey::NONE},
  };
  // The Alt suffix tells the two Enter rows apart in a failure message.
  for (const HotkeyCase& c : cases)
    EXPECT_EQ(web_hotkey(c.key, c.alt), c.hotkey) << c.key << (c.alt ? " with Alt" : "");
}

} // namespace
