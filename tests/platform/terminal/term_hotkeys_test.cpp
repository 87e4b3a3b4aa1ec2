#include "platform/terminal/term_hotkeys.h"

#include <gtest/gtest.h>

namespace {

TEST(TermHotkeys, TheFrontEndsKeysAndNoOthers) {
  const struct {
    Keystroke key;
    TermHotkey hotkey;
  } cases[] = {
      {{0, 63}, TermHotkey::PACE_SLOWER},    // F5
      {{0, 64}, TermHotkey::PACE_FASTER},    // F6
      {{0, 65}, TermHotkey::PACE_UNLIMITED}, // F7
      {{0, 62}, TermHotkey::NONE},           // F4
      {{0, 66}, TermHotkey::NONE},           // F8
      {{0, 77}, TermHotkey::NONE},           // Right
      {{'?', 53}, TermHotkey::NONE},         // a character whose byte is F5's scan code
      {{'A', 63}, TermHotkey::NONE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(term_hotkey(c.key), c.hotkey) << int(c.key.ch) << "/" << int(c.key.scan);
}

} // namespace
