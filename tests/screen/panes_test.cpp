#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/front/backend.h"
#include "platform/bios_keys.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "screen/items.h"
#include "screen/list_pane.h"
#include "screen/text_pane.h"
#include "tests/support/screen_text.h"

namespace {

constexpr Keystroke UP = bios_key::UP;
constexpr Keystroke DOWN = bios_key::DOWN;
constexpr Keystroke PGUP = bios_key::PGUP;
constexpr Keystroke PGDN = bios_key::PGDN;
constexpr Keystroke END = bios_key::END; // reads as no key
constexpr Keystroke ENTER = bios_key::ENTER;
constexpr Keystroke ESC = bios_key::ESC;

// The high four bits are the background, red, and the low four the foreground. White marks the
// current item or a focused border, grey the rest.
constexpr uint8_t WHITE_ON_RED = 0x4F;
constexpr uint8_t GREY_ON_RED = 0x47;

// A pane that waits for a key no test has queued would wait for ever: this
// backend turns that into a failure.
class QueuedKeysOnly : public Backend {
public:
  void poll(bool queue_empty) override {
    // The exception ends the test at once, unless the test has said that finding no key is
    // expected.
    if (queue_empty && !empty_allowed) throw std::logic_error("the pane waited for a key that was never queued");
  }
  // Fails even with empty_allowed set, since panes are expected to look for keys by polling.
  void wait_for_key() override { throw std::logic_error("blocking read"); }
  void finish(int) override {}

  bool empty_allowed = false;
};

constexpr int16_t TOP = 3;
constexpr int16_t LEFT = 5;
constexpr int16_t WIDTH = 12;

class Panes : public ::testing::Test {
protected:
  void SetUp() override {
    platform_reset();
    platform_set_backend(&backend_);
  }
  // The backend is a member of the fixture, so the platform must let go of it before the fixture
  // is destroyed.
  void TearDown() override { platform_set_backend(nullptr); }

  static void queue(std::initializer_list<Keystroke> keys) {
    for (Keystroke key : keys) ASSERT_TRUE(keyboard_push(key));
  }
  static void type(const std::string& text) {
    // Going through unsigned char keeps bytes above 127 positive, as the keystroke's character
    // needs. The scan code is 0.
    for (unsigned char ch : text) ASSERT_TRUE(keyboard_push({ch, 0}));
  }
  // One key through the pane; the key code it reported.
  template <typename P> static int16_t press(P& pane, Keystroke key) {
    queue({key});
    // Starts at a value that shows up in the caller's check if the pane never sets the code.
    int16_t code = -1;
    pane.handle_key(code);
    return code;
  }

  // Window-relative (column, line) of a pane at TOP, LEFT, as the screen
  // holds it.
  static ConsoleCell cell(int column, int line) { return console_cell(TOP + line - 2, LEFT + column - 2); }
  // The item text alone: it starts one cell inside the left border and spans WIDTH cells.
  static std::string interior(int line) { return screen_text(TOP + line - 2, LEFT, WIDTH); }
  // The text must not be longer than WIDTH, or the unsigned subtraction wraps round.
  static std::string padded(const std::string& text) { return text + std::string(WIDTH - text.size(), ' '); }

  static SortedItemArray sorted(std::initializer_list<const char*> texts) {
    SortedItemArray items;
    for (const char* text : texts) items.add(ListItem(text));
    return items;
  }

  QueuedKeysOnly backend_;
};

// Fewer items than rows: the last visible item is the last item, not the last row, and the rows
// left over are blank on red.
TEST_F(Panes, ThreeItemsInTenRows) {
  SortedItemArray items = sorted({"GUN.LIF", "ACORN.LIF", "TOAD.LIF"});
  ListPane pane(items, 3, 10, TOP, LEFT, WIDTH);
  EXPECT_EQ(pane.first_visible(), 0);
  EXPECT_EQ(pane.last_visible(), 2);
  EXPECT_EQ(pane.current(), 0);
  EXPECT_EQ(pane.indicator_line(), 2);
  EXPECT_STREQ(pane.prefix(), "");
  // The index follows the sorted order, not the order of adding: GUN.LIF went in first but gets 1.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(items.at(i).index, i);

  pane.show();
  pane.draw_focused_border();
  // The box, white on the red that show left in force.
  EXPECT_EQ(cell(1, 1).ch, 0xC9);
  EXPECT_EQ(cell(2, 1).ch, 0xCD);
  EXPECT_EQ(cell(WIDTH + 1, 1).ch, 0xCD);
  EXPECT_EQ(cell(WIDTH + 2, 1).ch, 0xBB);
  EXPECT_EQ(cell(1, 12).ch, 0xC8);
  EXPECT_EQ(cell(WIDTH + 2, 12).ch, 0xBC);
  EXPECT_EQ(cell(1, 7).ch, 0xBA);
  EXPECT_EQ(cell(WIDTH + 2, 2).ch, 0xFA);
  EXPECT_EQ(cell(WIDTH + 2, 3).ch, 0xBA);
  EXPECT_EQ(cell(1, 1).attr, WHITE_ON_RED);
  // Nothing beyond the box: the window's last column stays as it was.
  for (int line = 1; line <= 12; ++line) EXPECT_EQ(cell(WIDTH + 3, line).attr, CONSOLE_START_ATTRIBUTE) << line;

  EXPECT_EQ(interior(2), padded("ACORN.LIF"));
  EXPECT_EQ(cell(2, 2).attr, WHITE_ON_RED);
  EXPECT_EQ(interior(3), padded("GUN.LIF"));
  EXPECT_EQ(cell(2, 3).attr, GREY_ON_RED);
  EXPECT_EQ(interior(4), padded("TOAD.LIF"));
  for (int line = 5; line <= 11; ++line) {
    EXPECT_EQ(interior(line), padded("")) << line;
    EXPECT_EQ(cell(2, line).attr >> 4, 4) << line;
  }

  // A page is longer than what is left, so the move stops at the last item. The reported code is
  // 25.
  EXPECT_EQ(press(pane, PGDN), 25);
  EXPECT_EQ(pane.current(), 2);
  EXPECT_EQ(pane.indicator_line(), 11); // 2 x 9 / 2 + 2
  EXPECT_EQ(cell(WIDTH + 2, 11).ch, 0xFA);
  EXPECT_EQ(cell(WIDTH + 2, 2).ch, 0xBA);
  EXPECT_EQ(cell(2, 4).attr, WHITE_ON_RED);
  EXPECT_EQ(cell(2, 2).attr, GREY_ON_RED);
}

TEST_F(Panes, OneItemStaysCurrentWhateverIsPressedOrTyped) {
  SortedItemArray items = sorted({"LIFE"});
  ListPane pane(items, 1, 20, TOP, LEFT, WIDTH);
  pane.show();
  for (Keystroke key : {UP, DOWN, PGUP, PGDN, Keystroke{'z', 0}, Keystroke{'A', 0}}) {
    press(pane, key);
    EXPECT_EQ(pane.current(), 0);
    EXPECT_EQ(pane.indicator_line(), 2);
  }
  EXPECT_EQ(cell(WIDTH + 2, 2).ch, 0xFA);
}

TEST_F(Panes, PageDownThroughTwentyFiveLinesInTenRows) {
  ItemArray lines;
  for (int i = 0; i < 25; ++i) lines.add(ListItem(("#D line " + std::to_string(i)).c_str()));
  TextPane pane(lines, 25, 10, TOP, LEFT, WIDTH);
  pane.draw_unfocused_border();
  pane.reset();

  struct Step {
    int16_t current, first, last, mark;
  };
  // A page moves nine lines, one less than the height, so one line stays in view. The third step
  // would reach 27 and stops at 24. The marks drop remainders: 9 x 9 / 24 + 2 is 5 and 18 x 9 / 24
  // + 2 is 8.
  const Step steps[] = {{9, 0, 9, 5}, {18, 9, 18, 8}, {24, 15, 24, 11}};
  for (const Step& step : steps) {
    EXPECT_EQ(press(pane, PGDN), 25);
    EXPECT_EQ(pane.current(), step.current);
    EXPECT_EQ(pane.first_visible(), step.first);
    EXPECT_EQ(pane.last_visible(), step.last);
    EXPECT_EQ(pane.indicator_line(), step.mark);
  }
  EXPECT_EQ(interior(2), padded("#D line 15"));
  EXPECT_EQ(interior(11), padded("#D line 24"));
  EXPECT_EQ(cell(2, 11).attr, WHITE_ON_RED);

  for (int i = 0; i < 12; ++i) press(pane, UP);
  EXPECT_EQ(pane.current(), 12);
  EXPECT_EQ(pane.indicator_line(), 6); // 12 x 9 / 24 + 2, remainder dropped
  EXPECT_EQ(pane.first_visible(), 12);

  pane.reset();
  EXPECT_EQ(pane.current(), 0);
  EXPECT_EQ(pane.first_visible(), 0);
  EXPECT_EQ(pane.last_visible(), 9);
  EXPECT_EQ(interior(2), padded("#D line 0"));
}

TEST_F(Panes, TextPaneReturnsAtOnceWithoutAKey) {
  ItemArray lines;
  for (const char* text : {"#D one", "#D two"}) lines.add(ListItem(text));
  TextPane pane(lines, 2, 5, TOP, LEFT, WIDTH);
  pane.draw_focused_border();
  pane.reset();
  console_goto(2, 2);
  console_print("X"); // would vanish in a redraw
  // Lets the poll find an empty queue, which a text pane answers by returning 0 with key code 0.
  backend_.empty_allowed = true;
  int16_t key = -1;
  EXPECT_EQ(pane.handle_key(key), 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(cell(2, 2).ch, 'X');
  // Keys other than the four moves do nothing either.
  EXPECT_EQ(press(pane, ENTER), 13);
  EXPECT_EQ(cell(2, 2).ch, 'X');
  // A real move redraws, which is what removes the X.
  EXPECT_EQ(press(pane, DOWN), 31);
  EXPECT_EQ(pane.current(), 1);
  EXPECT_EQ(interior(2), padded("#D one"));
}

struct TypeAheadCase {
  std::vector<const char*> names;
  const char* typed;
  // The position in sorted order, not in the order of names.
  int16_t selected;
};

TEST_F(Panes, TypeAheadSelectsTheFirstNameNotLessThanThePrefix) {
  const std::vector<const char*> lif = {"A.LIF", "B.LIF", "GLIDER.LIF", "GUN.LIF"};
  const TypeAheadCase cases[] = {
      {lif, "g", 2},        {lif, "G", 2},       {lif, "gu", 3},
      {lif, "gux", 3},                           // every name is less: the last one
      {lif, "b", 1},        {lif, "0", 0},       {lif, "gL", 2},
      {{"G", "GLIDER"}, "gl", 1},                // a name that ends first is less
      {{"ABC", "abd"}, "ABD", 1},                // small letters count as capitals on both sides
      {{"ZA", "\xE9T"}, "ZB", 1},                // bytes compare unsigned
  };
  for (const TypeAheadCase& c : cases) {
    SCOPED_TRACE(c.typed);
    SortedItemArray items;
    for (const char* name : c.names) items.add(ListItem(name));
    // A new pane for each case, so that no prefix is carried over.
    ListPane pane(items, static_cast<int16_t>(items.count()), 10, TOP, LEFT, WIDTH);
    pane.show();
    for (const char* ch = c.typed; *ch != '\0'; ++ch) press(pane, {static_cast<uint8_t>(*ch), 0});
    EXPECT_EQ(pane.current(), c.selected);
    EXPECT_STREQ(pane.prefix(), c.typed);
  }
}

// The prefix lasts until a move key takes effect. Up at the top leaves it alone, whereas Page Up
// there still empties it, and the next letter then starts a new search.
TEST_F(Panes, TheLifSequenceAndWhenThePrefixEmpties) {
  SortedItemArray items = sorted({"GUN.LIF", "GLIDER.LIF", "B.LIF", "A.LIF"});
  ListPane pane(items, 4, 10, TOP, LEFT, WIDTH);
  pane.show();
  press(pane, {'g', 0});
  EXPECT_EQ(pane.current(), 2);
  EXPECT_EQ(cell(2, 4).attr, WHITE_ON_RED);
  press(pane, {'u', 0});
  EXPECT_EQ(pane.current(), 3);
  press(pane, {'x', 0});
  EXPECT_EQ(pane.current(), 3);
  EXPECT_STREQ(pane.prefix(), "gux");
  // Down on the last item moves nothing and keeps the prefix; so do keys
  // without a meaning here.
  for (Keystroke key : {DOWN, ENTER, ESC, Keystroke{' ', 0}, Keystroke{'.', 0}}) press(pane, key);
  // The blank and the full stop were not added either, so they take no part in the search.
  EXPECT_STREQ(pane.prefix(), "gux");
  EXPECT_EQ(press(pane, UP), 30);
  EXPECT_EQ(pane.current(), 2);
  EXPECT_STREQ(pane.prefix(), "");

  press(pane, PGUP);
  press(pane, {'a', 0});
  EXPECT_EQ(pane.current(), 0);
  press(pane, UP); // at the top: nothing moves, the prefix stays
  EXPECT_STREQ(pane.prefix(), "a");
  // A.LIF is less than "ab" because the full stop sorts before B.
  press(pane, {'b', 0}); // "ab": B.LIF
  EXPECT_EQ(pane.current(), 1);
  press(pane, PGUP);
  EXPECT_EQ(pane.current(), 0);
  EXPECT_STREQ(pane.prefix(), "");
  // Page Up on the first item still redraws and empties the prefix.
  press(pane, {'a', 0});
  console_goto(2, 2);
  console_print("X"); // would vanish in a redraw
  press(pane, PGUP);
  EXPECT_EQ(interior(2), padded("A.LIF"));
  EXPECT_STREQ(pane.prefix(), "");
}

TEST_F(Panes, OneKeyPerCallNoKeysSkippedAndCodesSignExtended) {
  SortedItemArray items = sorted({"A", "B"});
  ListPane pane(items, 2, 10, TOP, LEFT, WIDTH);
  pane.show();
  // End reads as no key, so the call goes on to the next one, and stops
  // there.
  queue({END, DOWN, DOWN});
  int16_t key = 0;
  // The call returns 1 for a key handled and leaves the second Down in the queue.
  EXPECT_EQ(pane.handle_key(key), 1);
  EXPECT_EQ(key, 31);
  EXPECT_EQ(keyboard_queued(), 1);
  // Drops that leftover, which the next press would otherwise read in place of its own key.
  keyboard_reset();
  // The character is widened as a signed byte: 0xE9 is 233, and 233 - 256 is -23.
  EXPECT_EQ(press(pane, {0xE9, 0}), -23);
}

// The prefix holds at most 19 characters. Had the z been added and searched for, it would have
// selected ZZ, so a current item of 0 shows that the search was skipped.
TEST_F(Panes, ATwentiethCharacterIsReportedButChangesNothing) {
  SortedItemArray items = sorted({"AAAAAAAAAAAAAAAAAAAAAA", "ZZ"});
  ListPane pane(items, 2, 10, TOP, LEFT, WIDTH);
  pane.show();
  const std::string nineteen(19, 'A');
  type(nineteen);
  int16_t key = 0;
  for (int i = 0; i < 19; ++i) pane.handle_key(key);
  EXPECT_STREQ(pane.prefix(), nineteen.c_str());
  EXPECT_EQ(pane.current(), 0);
  console_goto(2, 3);
  console_print("X"); // would vanish in a redraw
  EXPECT_EQ(press(pane, {'z', 0}), 'z');
  EXPECT_EQ(pane.current(), 0); // no search
  EXPECT_STREQ(pane.prefix(), nineteen.c_str());
  EXPECT_EQ(cell(2, 3).ch, 'X');
}

TEST_F(Panes, TheScrollMarkOfAFiveThousandItemList) {
  SortedItemArray items;
  char name[8];
  for (int i = 0; i < 5000; ++i) {
    // Leading zeros make the sorted order the same as the numeric order, so an item's position
    // equals its number.
    std::snprintf(name, sizeof name, "%05d", i);
    items.add(ListItem(name));
  }
  ListPane pane(items, 5000, 20, TOP, LEFT, WIDTH);
  pane.show();
  // 2500 x 19 and 4999 x 19 both pass 16 bits.
  type("02500");
  int16_t key = 0;
  for (int i = 0; i < 5; ++i) pane.handle_key(key);
  EXPECT_EQ(pane.current(), 2500);
  // 2500 x 19 / 4999 is 9 with the remainder dropped, and 2 more gives 11.
  EXPECT_EQ(pane.indicator_line(), 11);
  // Empties the prefix first; otherwise the Z would extend "02500" and select 02501.
  press(pane, PGUP);
  press(pane, {'Z', 0}); // no name reaches "Z": the last one
  EXPECT_EQ(pane.current(), 4999);
  EXPECT_EQ(pane.indicator_line(), 21);
  // The last twenty items fill the view: 4999 - 19 is 4980.
  EXPECT_EQ(pane.first_visible(), 4980);
  EXPECT_EQ(interior(21), padded("04999"));
  EXPECT_EQ(cell(WIDTH + 2, 21).ch, 0xFA);
}

TEST_F(Panes, TheMarkOfAGreyBoxTurnsWhiteAtRedrawAndGreyAgainWithTheBorder) {
  SortedItemArray items = sorted({"A", "B", "C"});
  ListPane pane(items, 3, 4, TOP, LEFT, WIDTH);
  pane.show();
  EXPECT_EQ(cell(WIDTH + 2, 2).attr, WHITE_ON_RED); // show's redraw
  pane.draw_unfocused_border();
  EXPECT_EQ(cell(WIDTH + 2, 2).attr, GREY_ON_RED);
  press(pane, DOWN); // mark to line 3 of 4 rows: 1 x 3 / 2 + 2
  EXPECT_EQ(pane.indicator_line(), 3);
  EXPECT_EQ(cell(WIDTH + 2, 3).ch, 0xFA);
  EXPECT_EQ(cell(WIDTH + 2, 3).attr, WHITE_ON_RED);
  EXPECT_EQ(cell(WIDTH + 2, 2).ch, 0xBA); // the side where the mark was, white too
  EXPECT_EQ(cell(WIDTH + 2, 2).attr, WHITE_ON_RED);
  // A redraw repaints only the two border cells the mark left and entered, so this one keeps its
  // grey.
  EXPECT_EQ(cell(WIDTH + 2, 4).attr, GREY_ON_RED);
  pane.draw_unfocused_border();
  EXPECT_EQ(cell(WIDTH + 2, 3).attr, GREY_ON_RED);
  EXPECT_EQ(cell(WIDTH + 2, 2).attr, GREY_ON_RED);
}

// Text past the width must neither overwrite the right border nor wrap onto the next line. Of the
// long item only the first 12 characters show.
TEST_F(Panes, ALongItemIsCutAtTheWidthAndTheBoxStaysWhole) {
  ItemArray lines;
  const std::string long_line = "#D " + std::string(140, 'x') + "END";
  lines.add(ListItem(long_line.c_str()));
  lines.add(ListItem("#D short"));
  TextPane pane(lines, 2, 3, TOP, LEFT, WIDTH);
  pane.draw_focused_border();
  pane.reset();
  EXPECT_EQ(interior(2), long_line.substr(0, WIDTH));
  EXPECT_EQ(interior(3), padded("#D short"));
  EXPECT_EQ(cell(WIDTH + 2, 2).ch, 0xFA);
  EXPECT_EQ(cell(WIDTH + 2, 3).ch, 0xBA);
  EXPECT_EQ(cell(1, 3).ch, 0xBA);
  EXPECT_EQ(cell(1, 5).ch, 0xC8);
  EXPECT_EQ(cell(WIDTH + 3, 2).ch, ' ');
  EXPECT_EQ(cell(WIDTH + 3, 2).attr, CONSOLE_START_ATTRIBUTE);
}

} // namespace
