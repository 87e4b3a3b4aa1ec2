/*
 * Drives the screen operations and reads the result back from the emulated console and frame. Each
 * test starts from a platform reset, since cursor, window, attribute and video mode are shared
 * state that one operation leaves for the next.
 */
#include <gtest/gtest.h>

#include "platform/front/backend.h"
#include "platform/console.h"
#include "platform/frame.h"
#include "screen/console_ops.h"

namespace {

class ConsoleOpsTest : public testing::Test {
protected:
  void SetUp() override { platform_reset(); }
};

TEST_F(ConsoleOpsTest, GotoIsRowFirstAndZeroBasedWithinTheWindow) {
  screen_goto(2, 23);
  EXPECT_EQ(console_cursor_row(), 2);
  EXPECT_EQ(console_cursor_column(), 23);

  // The window is given from 1 as left, top, right, bottom, so its origin is row 5, column 10
  // counted from 0.
  console_window(11, 6, 40, 20);
  screen_goto(0, 0);
  EXPECT_EQ(console_cursor_row(), 5);
  EXPECT_EQ(console_cursor_column(), 10);
  screen_goto(14, 29); // the window's bottom-right
  EXPECT_EQ(console_cursor_row(), 19);
  EXPECT_EQ(console_cursor_column(), 39);
}

TEST_F(ConsoleOpsTest, PrintAttrSplitsTheAttributeIntoForegroundAndBackground) {
  struct Case {
    uint8_t attr, printed;
  } cases[] = {
      {0x1F, 0x1F}, {0x0F, 0x0F}, {0x47, 0x47}, {0x40, 0x40},
      {0x8E, 0x0E}, // blink is not a colour: dropped
      {0xF7, 0x77}, // only backgrounds 0-7 exist
  };
  for (const Case& c : cases) {
    screen_goto(0, 0);
    screen_print_attr("%d", c.attr);
    // The text is printed as it stands, not taken as a format.
    EXPECT_EQ(console_cell(0, 0).ch, '%');
    EXPECT_EQ(console_cell(0, 1).ch, 'd');
    EXPECT_EQ(console_cell(0, 1).attr, c.printed) << int(c.attr);
    EXPECT_EQ(console_attribute(), c.printed) << int(c.attr);
  }
}

// The attribute 0x4E keeps its foreground E and gets background 1, giving 0x1E. Window columns 3
// to 10 are cells 2 to 9, so the x cells on either side must survive.
TEST_F(ConsoleOpsTest, ClearBlanksTheWindowOnBlueKeepingTheForeground) {
  screen_print_attr("xxxxxxxxxxxx", 0x4E);
  console_window(3, 1, 10, 2);
  screen_clear();
  EXPECT_EQ(console_attribute(), 0x1E);
  EXPECT_EQ(console_cell(0, 1).ch, 'x');
  for (int col = 2; col < 10; ++col) {
    EXPECT_EQ(console_cell(0, col).ch, ' ');
    EXPECT_EQ(console_cell(0, col).attr, 0x1E);
  }
  EXPECT_EQ(console_cell(0, 10).attr, 0x4E);
  EXPECT_EQ(console_cursor_row(), 0);
  EXPECT_EQ(console_cursor_column(), 2);
}

TEST_F(ConsoleOpsTest, SetModeKeepsTheFrameInTheSameModeAndBlanksItOnASwitch) {
  screen_set_mode(VIDEO_MODE_GRAPHICS);
  // A marker that only a real mode switch may wipe.
  frame_store(1000, 9);
  screen_set_mode(VIDEO_MODE_GRAPHICS);
  EXPECT_EQ(console_mode(), VIDEO_MODE_GRAPHICS);
  EXPECT_EQ(frame_load(1000), 9);
  screen_set_mode(VIDEO_MODE_TEXT);
  EXPECT_EQ(console_mode(), VIDEO_MODE_TEXT);
  screen_set_mode(VIDEO_MODE_GRAPHICS);
  EXPECT_EQ(frame_load(1000), 0);
}

} // namespace
