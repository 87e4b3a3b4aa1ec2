/*
 * Feeds keystrokes to user_if_choose_from_list and checks the index it returns and the characters
 * and colours it leaves on the text screen. make_menu builds the arrays the chooser reads, choose
 * runs it as a scripted program and keeps its result in chosen, and item_attributes reads the
 * colours back. make_menu has to come before choose, which passes pointers into the fixture's
 * vectors.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/scripted_test.h"
#include "platform/console.h"
#include "screen/menu.h"
#include "tests/support/screen_text.h"

namespace {

// The high four bits of an attribute are the background and the low four the foreground: 0x4F is
// 4, red, under 15, white.
constexpr uint8_t SCREEN_BLUE = 0x17;   // the cleared screen: background 1
constexpr uint8_t TITLE = 0x1F;         // white on blue
constexpr uint8_t CURRENT = 0x4F;       // white on red
constexpr uint8_t OTHER = 0x47;         // light grey on red
constexpr uint8_t DISABLED = 0x40;      // black on red

class MenuTest : public ScriptedTest {
protected:
  // Owns the characters items points at, so it must stay unchanged from make_menu until the
  // chooser ends.
  std::vector<std::string> texts;
  std::vector<const char*> items;
  std::vector<int16_t> enabled;
  // Stays -1 when the program ends inside the chooser, because the assignment in choose is then
  // not reached.
  int16_t chosen = -1;

  void make_menu(const std::vector<int16_t>& flags) {
    enabled = flags;
    texts.clear();
    items.clear();
    for (size_t i = 0; i < flags.size(); ++i)
      texts.push_back(" Item " + std::to_string(i) + "   ");
    // Pointers are taken after texts has stopped growing: a push_back that reallocates would leave
    // earlier c_str() results dangling.
    for (const std::string& text : texts)
      items.push_back(text.c_str());
  }

  // typed_ahead is queued before the menu is drawn; keys come later, one
  // whenever the chooser finds the queue empty.
  int choose(std::initializer_list<Keystroke> keys,
             std::vector<Keystroke> typed_ahead = {}) {
    return run(keys, [this, typed_ahead] {
      for (Keystroke key : typed_ahead)
        keyboard_push(key);
      chosen = user_if_choose_from_list("  A title", items.data(),
                                        static_cast<int16_t>(items.size()), enabled.data());
    });
  }

  std::vector<uint8_t> item_attributes() const {
    std::vector<uint8_t> attrs;
    // Item i starts at row 4 + i, column 27; its first cell stands for the whole item.
    for (size_t i = 0; i < items.size(); ++i)
      attrs.push_back(console_cell(4 + i, 27).attr);
    return attrs;
  }
};

TEST_F(MenuTest, DrawsTitleAndItemsInTheirPlacesAndColours) {
  make_menu({1, 0, 1, 1});
  ASSERT_EQ(choose({KEYSTROKE_ENTER}), 0);
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(console_mode(), VIDEO_MODE_TEXT);

  // Two spaces and seven characters fill columns 23 to 31, so 22 and 32 must still be blue.
  EXPECT_EQ(screen_text(2, 23, 9), "  A title");
  for (int col = 23; col < 32; ++col)
    EXPECT_EQ(console_cell(2, col).attr, TITLE);
  EXPECT_EQ(console_cell(2, 22).attr, SCREEN_BLUE);
  EXPECT_EQ(console_cell(2, 32).attr, SCREEN_BLUE);

  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(screen_text(4 + i, 27, texts[i].size()), texts[i]);
    EXPECT_EQ(console_cell(4 + i, 26).attr, SCREEN_BLUE);
    EXPECT_EQ(console_cell(4 + i, 27 + texts[i].size()).attr, SCREEN_BLUE);
    // Each text is 10 characters, columns 27 to 36; the trailing spaces are coloured too.
    EXPECT_EQ(console_cell(4 + i, 27 + texts[i].size() - 1).attr, item_attributes()[i]);
  }
  EXPECT_EQ(item_attributes(), (std::vector<uint8_t>{CURRENT, DISABLED, OTHER, OTHER}));
  EXPECT_EQ(console_cell(0, 0).attr, SCREEN_BLUE);
  EXPECT_EQ(console_cell(24, 79).attr, SCREEN_BLUE);
  EXPECT_EQ(console_cell(3, 27).ch, ' ');
  EXPECT_EQ(console_cell(8, 27).ch, ' ');

  // Nothing restores the attribute: the last item printed set it.
  EXPECT_EQ(console_attribute(), OTHER);
  // The cursor rests just past item 3: row 4 + 3, column 27 + 10 = 37.
  EXPECT_EQ(console_cursor_row(), 7);
  EXPECT_EQ(console_cursor_column(), 27 + static_cast<int>(texts[3].size()));
  EXPECT_TRUE(console_cursor_visible());
}

TEST_F(MenuTest, ArrowsStepOverDisabledItemsAndWrapAround) {
  struct Case {
    const char* name;
    // In {2, -1, 1, 0x101} item 2 alone is enabled, so Down comes back to it. 0x101 has 1 in its
    // low byte and would pass a test of that byte alone.
    std::vector<int16_t> enabled;
    std::vector<Keystroke> keys; // Enter follows
    int16_t chosen;
  } cases[] = {
      {"first enabled item starts current", {0, 0, 1, 0, 1, 1}, {}, 2},
      {"Down skips a disabled item", {0, 0, 1, 0, 1, 1}, {KEYSTROKE_DOWN}, 4},
      {"Up from the first enabled wraps to the last", {0, 0, 1, 0, 1, 0}, {KEYSTROKE_UP}, 4},
      {"Down from the last enabled wraps to the first",
       {0, 0, 1, 0, 1, 0}, {KEYSTROKE_DOWN, KEYSTROKE_DOWN}, 2},
      {"Up and Down undo each other",
       {1, 1, 1}, {KEYSTROKE_DOWN, KEYSTROKE_DOWN, KEYSTROKE_UP}, 1},
      {"only a flag of exactly 1 enables", {2, -1, 1, 0x101}, {KEYSTROKE_DOWN}, 2},
      {"other keys are ignored",
       {1, 1, 1},
       {KEYSTROKE_LEFT, KEYSTROKE_END, KEYSTROKE_F1, KEYSTROKE_ESC, {'j', 36}, {' ', 57}},
       0},
      {"Ctrl+^ and Ctrl+_ read as Up and Down", {1, 1, 1}, {{31, 12}, {31, 12}, {30, 7}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_menu(c.enabled);
    std::vector<Keystroke> keys = c.keys;
    keys.push_back(KEYSTROKE_ENTER);
    ASSERT_EQ(choose({}, keys), 0);
    EXPECT_EQ(chosen, c.chosen);
    std::vector<uint8_t> expected;
    for (size_t i = 0; i < c.enabled.size(); ++i)
      expected.push_back(c.enabled[i] != 1 ? DISABLED : i == size_t(c.chosen) ? CURRENT : OTHER);
    EXPECT_EQ(item_attributes(), expected);
  }
}

TEST_F(MenuTest, SingleEnabledItemStaysCurrent) {
  make_menu({0, 0, 1, 0});
  ASSERT_EQ(choose({KEYSTROKE_UP, KEYSTROKE_DOWN, KEYSTROKE_DOWN, KEYSTROKE_UP, KEYSTROKE_ENTER}), 0);
  EXPECT_EQ(chosen, 2);
  EXPECT_EQ(item_attributes(), (std::vector<uint8_t>{DISABLED, DISABLED, CURRENT, DISABLED}));
  // Item 3 is disabled, so a full redraw would leave DISABLED; after a move the current item is
  // the last one printed.
  EXPECT_EQ(console_attribute(), CURRENT);
}

TEST_F(MenuTest, KeysTypedBeforeTheMenuAreActedOnInOrder) {
  make_menu({1, 1, 1, 1});
  // Were the queue emptied first, the chooser would wait for keys that
  // never come and the run would end with status 3.
  ASSERT_EQ(choose({}, {KEYSTROKE_DOWN, KEYSTROKE_DOWN, KEYSTROKE_UP, KEYSTROKE_DOWN,
                        KEYSTROKE_DOWN, KEYSTROKE_ENTER}),
            0);
  // From 0 the keys lead to 1, 2, 1, 2 and 3.
  EXPECT_EQ(chosen, 3);
}

TEST_F(MenuTest, FifteenItemsAreShown) {
  make_menu(std::vector<int16_t>(15, 1));
  // Fifteen is the largest list accepted. Up wraps from item 0 to 14, drawn at row 4 + 14 = 18.
  ASSERT_EQ(choose({KEYSTROKE_UP, KEYSTROKE_ENTER}), 0);
  EXPECT_EQ(chosen, 14);
  EXPECT_EQ(screen_text(18, 27, texts[14].size()), texts[14]);
  EXPECT_EQ(console_cell(18, 27).attr, CURRENT);
}

TEST_F(MenuTest, SixteenItemsEndTheProgramAfterTheRead) {
  make_menu(std::vector<int16_t>(16, 1));
  testing::internal::CaptureStderr();
  int status = choose({{'y', 21}, KEYSTROKE_ENTER, KEYSTROKE_ENTER});
  std::string printed = testing::internal::GetCapturedStderr();

  EXPECT_EQ(status, 1);
  EXPECT_EQ(chosen, -1);
  EXPECT_EQ(printed, " Error in user_if_choose_from_list: Too many items in list \n"
                     "Press return to exit");
  EXPECT_EQ(screen_text(0, 0, 59), " Error in user_if_choose_from_list: Too many items in list ");
  // The typed y is echoed after the 20-character prompt on the screen, but not in the captured
  // standard error.
  EXPECT_EQ(screen_text(1, 0, 21), "Press return to exit" "y");
  // The read took the word and its Enter; the menu was never drawn.
  EXPECT_EQ(backend.script.size(), 1u);
  EXPECT_EQ(console_cell(24, 79).attr, CONSOLE_START_ATTRIBUTE);
}

} // namespace
