// The front ends' own keys: which keystrokes each front end keeps from the
// program, and the rule for held keys (a hotkey acts once per press).
#include "platform/front/hotkeys.h"

#include "platform/front/front_end.h"
#include "platform/front/pace.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

class FakeTools : public FrontEndTools {
public:
  std::vector<Hotkey> keys;
  void observe() override {}
  void presented(int64_t) override {}
  void record(int64_t) override { keys.push_back(Hotkey::RECORD); }
  void snapshot() override { keys.push_back(Hotkey::SNAPSHOT); }
  void plot() override { keys.push_back(Hotkey::PLOT); }
  void tell(const std::string&) override {}
  const std::string& notice() const override { return notice_; }

private:
  std::string notice_;
};

struct InstalledTools {
  FakeTools tools;
  InstalledTools() { platform_set_front_end(&tools, nullptr); }
  ~InstalledTools() { platform_set_front_end(nullptr, nullptr); }
};

TEST(Hotkeys, EachFrontEndKeepsItsOwn) {
  // The keys of the window, the terminal and the page, with tools in force:
  // w, t, p where the front end keeps the key, '-' where the program gets it.
  const struct {
    const char* name;
    Keystroke key;
    const char* kept;
  } cases[] = {
      {"F1", bios_function_key(1), "---"},  {"F3", bios_function_key(3), "w-p"},
      {"F4", bios_function_key(4), "wtp"},  {"F5", bios_function_key(5), "wtp"},
      {"F6", bios_function_key(6), "wtp"},  {"F7", bios_function_key(7), "wtp"},
      {"F8", bios_function_key(8), "wtp"},  {"F9", bios_function_key(9), "wtp"},
      {"F10", bios_function_key(10), "w-p"}, {"F11", bios_function_key(11), "w-p"},
      {"F12", bios_function_key(12), "w-p"}, {"Alt+Enter", HOTKEY_ALT_ENTER, "w-p"},
      {"Enter", bios_key::ENTER, "---"},    {"Right", bios_key::RIGHT, "---"},
      {"'?' (F5's scan code as a byte)", {'?', 63}, "---"},
  };
  const HotkeySet sets[] = {WINDOW_HOTKEYS, TERMINAL_HOTKEYS, PAGE_HOTKEYS};
  for (const bool with_tools : {true, false}) {
    FakeTools tools;
    platform_set_front_end(with_tools ? &tools : nullptr, nullptr);
    for (const auto& c : cases) {
      for (int front = 0; front < 3; ++front) {
        SCOPED_TRACE(std::string(c.name) + " in " + "wtp"[front] + (with_tools ? " with tools" : " without"));
        PaceChoice pace;
        const HotkeyPress press = hotkey_press(c.key, false, sets[front], pace, 0);
        const bool tools_key = (HOTKEYS_TOOLS & hotkey_bit(hotkey_of(c.key))) != 0;
        const bool kept = c.kept[front] != '-' && (with_tools || !tools_key);
        EXPECT_EQ(press.hotkey != Hotkey::NONE, kept);
        EXPECT_EQ(press.acts, kept);
      }
    }
    platform_set_front_end(nullptr, nullptr);
  }
}

TEST(Hotkeys, AHeldKeyActsOncePerPress) {
  InstalledTools installed;
  PaceChoice pace(60);
  // F6 pressed, then four repeats while held: one step up.
  EXPECT_TRUE(hotkey_press(bios_function_key(6), false, PAGE_HOTKEYS, pace, 0).acts);
  for (int i = 0; i < 4; ++i) {
    const HotkeyPress repeat = hotkey_press(bios_function_key(6), true, PAGE_HOTKEYS, pace, 0);
    EXPECT_EQ(repeat.hotkey, Hotkey::PACE_FASTER); // still kept from the program
    EXPECT_FALSE(repeat.acts);
  }
  EXPECT_EQ(pace.speed(), 120);
  // A second press steps again; F5 and F7 follow the ladder.
  hotkey_press(bios_function_key(6), false, WINDOW_HOTKEYS, pace, 0);
  EXPECT_EQ(pace.speed(), 250);
  hotkey_press(bios_function_key(5), false, TERMINAL_HOTKEYS, pace, 0);
  hotkey_press(bios_function_key(5), true, TERMINAL_HOTKEYS, pace, 0);
  EXPECT_EQ(pace.speed(), 120);
  hotkey_press(bios_function_key(7), false, WINDOW_HOTKEYS, pace, 0);
  hotkey_press(bios_function_key(7), true, WINDOW_HOTKEYS, pace, 0);
  EXPECT_EQ(pace.speed(), PACE_UNLIMITED);
  // The tools hear each press once, and no repeat.
  for (const int n : {9, 9, 8, 4})
    hotkey_press(bios_function_key(n), false, WINDOW_HOTKEYS, pace, 0);
  hotkey_press(bios_function_key(9), true, WINDOW_HOTKEYS, pace, 0);
  EXPECT_EQ(installed.tools.keys, (std::vector<Hotkey>{Hotkey::RECORD, Hotkey::RECORD, Hotkey::SNAPSHOT, Hotkey::PLOT}));
  // The picture's keys do not touch the pace; the backend acts on them.
  const HotkeyPress full = hotkey_press(HOTKEY_ALT_ENTER, false, WINDOW_HOTKEYS, pace, 0);
  EXPECT_EQ(full.hotkey, Hotkey::FULL_SCREEN);
  EXPECT_TRUE(full.acts);
  EXPECT_EQ(pace.speed(), PACE_UNLIMITED);
}

// --help lists a line for each key a front end keeps and none for a key it
// leaves to the program, each fitting a terminal of 80 columns.
TEST(Hotkeys, TheHelpListsTheKeysOfTheSet) {
  for (const HotkeySet set : {WINDOW_HOTKEYS, TERMINAL_HOTKEYS}) {
    const std::string help = hotkey_help(set);
    for (const HotkeyKey& entry : HOTKEY_KEYS) {
      const std::string line = "  " + std::string(entry.label) + " ";
      EXPECT_EQ(help.find(line) != std::string::npos, (set & hotkey_bit(entry.hotkey)) != 0) << entry.label;
    }
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);)
      EXPECT_LE(line.size(), 79u) << line;
  }
}

// The page's script is given the table's names and numbers; each hotkey has
// one name, and every key of F3 to F12 is in the table.
TEST(Hotkeys, TheTableCoversF3ToF12) {
  for (int n = 3; n <= 12; ++n)
    EXPECT_NE(hotkey_of(bios_function_key(n)), Hotkey::NONE) << "F" << n;
  for (const int n : {1, 2})
    EXPECT_EQ(hotkey_of(bios_function_key(n)), Hotkey::NONE) << "F" << n;
  for (const HotkeyKey& a : HOTKEY_KEYS)
    for (const HotkeyKey& b : HOTKEY_KEYS)
      EXPECT_EQ(a.hotkey == b.hotkey, a.name == b.name) << a.name << " " << b.name;
}

} // namespace
