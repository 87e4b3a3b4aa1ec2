/*
 * Drives the text console through its free functions and checks the resulting window, cursor,
 * attributes and cells. Those functions share one console state, so the order of calls within a
 * test matters, and a mode set is what returns window, cursor and attribute to their defaults.
 * Windows and console_goto use columns and rows counted from 1, column first, with console_goto
 * relative to the window. The cursor getters, console_cell and screen_text count from 0 on the
 * whole screen, with the row first. console_print stays inside the window, while teletype output
 * shares its cursor but uses the whole screen.
 */
#include <gtest/gtest.h>

#include "platform/frame.h"
#include "tests/platform/platform_test.h"

namespace {

using ConsoleTest = PlatformTest;

// Edges count from 1 and are inclusive, in the order console_window takes them.
struct Rect {
  int left, top, right, bottom;
};

// Compares edge by edge, so a failure tells which one is off.
void expect_window(ConsoleWindow w, Rect r) {
  EXPECT_EQ(w.left, r.left);
  EXPECT_EQ(w.top, r.top);
  EXPECT_EQ(w.right, r.right);
  EXPECT_EQ(w.bottom, r.bottom);
}

TEST_F(ConsoleTest, StartsBlankInTextModeWithWholeScreenWindow) {
  EXPECT_EQ(console_mode(), VIDEO_MODE_TEXT);
  EXPECT_EQ(console_columns(), 80);
  expect_window(console_current_window(), {1, 1, 80, 25});
  EXPECT_EQ(console_cursor_row(), 0);
  EXPECT_EQ(console_cursor_column(), 0);
  EXPECT_TRUE(console_cursor_visible());
  EXPECT_EQ(console_attribute(), 0x07);
  // Row 24, column 79 is the bottom right corner when counting from 0.
  EXPECT_EQ(console_cell(24, 79).ch, ' ');
  EXPECT_EQ(console_cell(24, 79).attr, 0x07);
}

TEST_F(ConsoleTest, WindowOffTheScreenOrInvertedIsRefused) {
  struct Case {
    int mode;
    Rect rect;
  };
  // The rows go one step past a limit, swap two edges, or use a width that fits text mode but not
  // the 40 columns of graphics mode.
  const Case refused[] = {
      {VIDEO_MODE_TEXT, {0, 1, 80, 25}},      {VIDEO_MODE_TEXT, {1, 0, 80, 25}},
      {VIDEO_MODE_TEXT, {1, 1, 81, 25}},      {VIDEO_MODE_TEXT, {1, 1, 80, 26}},
      {VIDEO_MODE_TEXT, {10, 1, 9, 25}},      {VIDEO_MODE_TEXT, {1, 10, 80, 9}},
      {VIDEO_MODE_GRAPHICS, {1, 1, 41, 25}},  {VIDEO_MODE_GRAPHICS, {30, 1, 80, 25}},
      {VIDEO_MODE_GRAPHICS, {1, 20, 40, 26}},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " window " << c.rect.left << ","
                                    << c.rect.top << "," << c.rect.right << "," << c.rect.bottom);
    // Setting the mode first also undoes the window left by the previous row.
    console_set_mode(c.mode);
    console_window(5, 3, 20, 10);
    // Column 2, row 3 of a window starting at 5, 3 is screen row 4, column 5 counted from 0. A
    // refused window that still moved the cursor home would leave it at row 2, column 4.
    console_goto(2, 3);
    console_window(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
    expect_window(console_current_window(), {5, 3, 20, 10});
    EXPECT_EQ(console_cursor_row(), 4);
    EXPECT_EQ(console_cursor_column(), 5);
  }
}

TEST_F(ConsoleTest, AcceptedWindowTakesTheCursorToItsTopLeft) {
  console_set_mode(VIDEO_MODE_GRAPHICS);
  // Right edge 40 and bottom edge 25 are the largest that graphics mode accepts.
  console_window(2, 4, 40, 25);
  expect_window(console_current_window(), {2, 4, 40, 25});
  EXPECT_EQ(console_cursor_row(), 3);
  EXPECT_EQ(console_cursor_column(), 1);
}

TEST_F(ConsoleTest, PrintingAfterARefusedWindowStaysInThePreviousOne) {
  console_window(11, 6, 20, 10);
  console_window(11, 20, 20, 26);
  console_print("ok");
  EXPECT_EQ(screen_text(5, 10, 2), "ok");
}

TEST_F(ConsoleTest, GotoOutsideTheWindowIsIgnored) {
  console_window(11, 6, 20, 10); // 10 wide, 5 high
  // The far corner is still inside: row 6 + 5 - 2 = 9, column 11 + 10 - 2 = 19. A move outside is
  // dropped whole, not clamped to the nearest edge.
  console_goto(10, 5);
  EXPECT_EQ(console_cursor_row(), 9);
  EXPECT_EQ(console_cursor_column(), 19);
  const int outside[][2] = {{11, 1}, {0, 1}, {1, 0}, {1, 6}, {-3, 2}};
  for (auto [column, row] : outside) {
    console_goto(column, row);
    EXPECT_EQ(console_cursor_row(), 9) << column << "," << row;
    EXPECT_EQ(console_cursor_column(), 19) << column << "," << row;
  }
}

TEST_F(ConsoleTest, ColourOperationsFollowTheirMasks) {
  struct Step {
    bool background;
    int c;
    uint8_t expected;
  };
  // The steps build on each other, starting from 0x07. Text colour replaces the bits in 0x8F and
  // background those in 0x70. So 0x8E on 0x1F keeps the background 0x10 and gives 0x9E, and
  // background 12 becomes 0x40 and gives 0xCE.
  const Step steps[] = {
      {false, 15, 0x0F},   // foreground replaced
      {true, 1, 0x1F},     // background added
      {false, 0x8E, 0x9E}, // blink bit kept from the foreground value
      {true, 12, 0xCE},    // background 12 keeps only its low three bits
      {false, 0x70, 0x40}, // the foreground value cannot touch the background
      {true, -1, 0x70},
  };
  for (const Step& s : steps) {
    if (s.background)
      console_background(s.c);
    else
      console_text_colour(s.c);
    EXPECT_EQ(console_attribute(), s.expected) << (s.background ? "background " : "text ") << s.c;
  }
}

TEST_F(ConsoleTest, PrintWrapsAndScrollsInsideTheWindowOnly) {
  // Marks the cells just above and below the window's left column, to show that scrolling does not
  // reach them.
  console_goto(3, 1);
  console_print("^");
  console_goto(3, 5);
  console_print("v");
  console_window(3, 2, 6, 4); // 4 x 3
  console_text_colour(14);
  console_background(1);
  console_print("ABCDEFGHIJKL"); // the twelfth character fills the window: it scrolls at once
  EXPECT_EQ(screen_text(1, 2, 4), "EFGH");
  EXPECT_EQ(screen_text(2, 2, 4), "IJKL");
  EXPECT_EQ(screen_text(3, 2, 4), "    ");
  // The line that scrolls in takes the current attribute, yellow on blue, not the default one.
  EXPECT_EQ(console_cell(3, 5).attr, 0x1E);
  EXPECT_EQ(console_cursor_row(), 3);
  EXPECT_EQ(console_cursor_column(), 2);

  // console_print takes its text literally: % formats nothing, and the line feed fills a cell
  // instead of moving the cursor.
  console_print("%d\n");
  EXPECT_EQ(screen_text(3, 2, 4), "%d\n ");
  EXPECT_EQ(screen_text(0, 2, 1), "^");
  EXPECT_EQ(screen_text(4, 2, 1), "v");
  EXPECT_EQ(console_cell(1, 1).attr, 0x07);
  EXPECT_EQ(console_cell(1, 6).attr, 0x07);
}

TEST_F(ConsoleTest, ClearBlanksTheWindowInTheCurrentAttribute) {
  console_print("outside");
  console_window(2, 2, 4, 3);
  console_print("inside");
  console_background(2);
  console_clear();
  for (int row = 1; row <= 2; ++row)
    for (int column = 1; column <= 3; ++column) {
      EXPECT_EQ(console_cell(row, column).ch, ' ');
      // Background 2 over the default text colour 7. Clearing uses the attribute set now, not the
      // one the old text was printed in.
      EXPECT_EQ(console_cell(row, column).attr, 0x27);
    }
  EXPECT_EQ(screen_text(0, 0, 7), "outside");
  EXPECT_EQ(console_cursor_row(), 1);
  EXPECT_EQ(console_cursor_column(), 1);
}

TEST_F(ConsoleTest, SetModeSwitchBlanksButTheSameModeKeepsTheScreen) {
  console_window(5, 5, 30, 10);
  console_background(4);
  console_print("kept");
  // Setting the mode already in use keeps the cells but still resets window, cursor and attribute.
  console_set_mode(VIDEO_MODE_TEXT);
  EXPECT_EQ(screen_text(4, 4, 4), "kept");
  expect_window(console_current_window(), {1, 1, 80, 25});
  EXPECT_EQ(console_cursor_row(), 0);
  EXPECT_EQ(console_attribute(), 0x07);

  frame_store(1000, 9);
  // 65535 is the highest 16-bit offset, so this shows that a switch blanks the frame to its very
  // end.
  frame_store(65535, 9);
  console_set_mode(VIDEO_MODE_GRAPHICS);
  EXPECT_EQ(frame_load(1000), 0);
  EXPECT_EQ(frame_load(65535), 0);
  expect_window(console_current_window(), {1, 1, 40, 25});

  frame_store(1000, 9);
  console_window(2, 2, 10, 10);
  console_background(1);
  console_set_mode(VIDEO_MODE_GRAPHICS);
  EXPECT_EQ(frame_load(1000), 9);
  expect_window(console_current_window(), {1, 1, 40, 25});
  EXPECT_EQ(console_attribute(), 0x07);

  // Going back to text mode starts blank too; the text from before the graphics mode does not
  // return.
  console_set_mode(VIDEO_MODE_TEXT);
  EXPECT_EQ(screen_text(4, 4, 4), "    ");
  EXPECT_EQ(console_cell(4, 4).attr, 0x07);
}

TEST_F(ConsoleTest, UnknownModeChangesNothing) {
  console_window(5, 5, 30, 10);
  console_background(4);
  // An unknown mode must not even do the resets that the current mode would, so window and colour
  // are set beforehand.
  console_set_mode(4);
  EXPECT_EQ(console_mode(), VIDEO_MODE_TEXT);
  expect_window(console_current_window(), {5, 5, 30, 10});
  EXPECT_EQ(console_attribute(), 0x47);
}

TEST_F(ConsoleTest, HiddenCursorStaysHiddenUntilTheNextModeSet) {
  console_hide_cursor();
  EXPECT_FALSE(console_cursor_visible());
  console_print("x");
  console_clear();
  EXPECT_FALSE(console_cursor_visible());
  console_set_mode(VIDEO_MODE_TEXT); // the same mode: the screen stays, the cursor returns
  EXPECT_TRUE(console_cursor_visible());
  console_hide_cursor();
  console_set_mode(VIDEO_MODE_GRAPHICS);
  EXPECT_TRUE(console_cursor_visible());
}

TEST_F(ConsoleTest, EveryScreenChangeMovesTheDisplayVersion) {
  // Lambdas without captures convert to plain function pointers. They run in this order on one
  // console, so the teletype call comes after the switch to graphics mode.
  void (*const changes[])() = {
      [] { console_print("x"); },        [] { console_clear(); },
      [] { console_goto(3, 3); },        [] { console_window(2, 2, 9, 9); },
      [] { console_hide_cursor(); },     [] { console_set_mode(VIDEO_MODE_GRAPHICS); },
      [] { console_teletype("y", 1); },
  };
  for (auto change : changes) {
    uint32_t before = display_version();
    change();
    // Tests for a difference only, so one change may move the version by more than one.
    EXPECT_NE(display_version(), before);
  }
}

TEST_F(ConsoleTest, GetchGivesZeroThenTheScanCodeOfAnExtendedKey) {
  script({{'a', 30}, EXTENDED_UP, {'b', 48}});
  EXPECT_EQ(console_getch(), 'a');
  // An extended key takes two calls: 0 first, then its scan code. The code is held between the
  // calls and comes out before the next key is read.
  EXPECT_EQ(console_getch(), 0);
  EXPECT_EQ(backend.script.size(), 1u);
  EXPECT_EQ(console_getch(), 72);
  EXPECT_EQ(backend.script.size(), 1u); // the scan code came without a read
  EXPECT_EQ(console_getch(), 'b');
}

TEST_F(ConsoleTest, TeletypeIgnoresTheWindowAndKeepsAttributes) {
  console_background(4);
  console_clear();
  console_window(10, 1, 12, 3);
  console_text_colour(14);
  console_print("#");
  testing::internal::CaptureStderr();
  // The text starts at column 10 and runs past the window's right edge at column 11. On the next
  // line \b moves back so that C overwrites B, and \r returns to column 0 so that D overwrites A,
  // which leaves "DC". The control characters still reach stderr unchanged.
  dos_print("Hi %d%%\nA\aB\bC\rD", 42);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Hi 42%\nA\aB\bC\rD");
  EXPECT_EQ(screen_text(0, 9, 7), "#Hi 42%");
  EXPECT_EQ(console_cell(0, 9).attr, 0x4E);
  // Teletype writes characters without colours: this cell keeps 0x47 from the clear, although the
  // current attribute is 0x4E.
  EXPECT_EQ(console_cell(0, 15).attr, 0x47);
  EXPECT_EQ(screen_text(1, 0, 2), "DC");
  EXPECT_EQ(console_cell(1, 0).attr, 0x47);
  EXPECT_EQ(console_cursor_row(), 1);
  EXPECT_EQ(console_cursor_column(), 1);
}

TEST_F(ConsoleTest, TeletypeWrapsAndScrollsTheWholeScreen) {
  console_background(4);
  console_clear();
  console_print("top");
  console_window(1, 24, 80, 25);
  // Row 2 of this window is the screen's last line, and column 79 leaves room for two characters
  // before the wrap.
  console_goto(79, 2);
  console_teletype("xyz", 3); // y wraps to a new bottom line, scrolling everything
  EXPECT_EQ(screen_text(0, 0, 3), "   ");
  EXPECT_EQ(screen_text(23, 78, 2), "xy");
  EXPECT_EQ(screen_text(24, 0, 2), "z ");
  // The line that a teletype scroll brings in has the default attribute, not the current 0x47,
  // unlike a scroll by console_print.
  EXPECT_EQ(console_cell(24, 1).attr, 0x07);
  EXPECT_EQ(console_cell(23, 1).attr, 0x47);
}

TEST_F(ConsoleTest, TextBeyondThePrintBufferIsCutNotOverrun) {
  std::string longer(3000, 'w');
  testing::internal::CaptureStderr();
  dos_print("%s", longer.c_str());
  std::string written = testing::internal::GetCapturedStderr();
  // The exact limit is left open. The output must be longer than one screen line, shorter than the
  // input, and an unaltered beginning of it.
  EXPECT_GT(written.size(), 80u);
  EXPECT_LT(written.size(), longer.size());
  EXPECT_EQ(written, longer.substr(0, written.size()));
}

} // namespace
