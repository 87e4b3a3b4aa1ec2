/*
 * Checks text printed in graphics mode, which lives in two places: as pixels in the frame and as a
 * character with its attribute in a shadow cell. The fixture switches to graphics mode before each
 * test, and its helpers compare a cell with the font's glyph or demand that both places are blank.
 * The tests print, scroll, clear and change mode, and look for the effect in the cells concerned
 * and in some that must stay untouched.
 */
#include <gtest/gtest.h>

#include "platform/display/font8x8.h"
#include "platform/frame.h"
#include "tests/platform/platform_test.h"

namespace {

class GraphicsTextTest : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    console_set_mode(VIDEO_MODE_GRAPHICS);
  }

  // A cell is 8 pixels each way, so at a width of 320 cell 1,2 starts at 8 * 320 + 16 = 2576.
  static uint8_t pixel(int row, int column, int y, int x) {
    return frame_load(static_cast<uint16_t>((row * 8 + y) * FRAME_WIDTH + column * 8 + x));
  }

  // The cell's 64 pixels are the glyph: its set bits in the colour, the rest 0.
  static void expect_glyph(int row, int column, uint8_t ch, uint8_t colour) {
    const uint8_t* glyph = font8x8_glyph(ch);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        uint8_t wanted = (glyph[y] >> (7 - x)) & 1 ? colour : 0;
        ASSERT_EQ(pixel(row, column, y, x), wanted)
            << "'" << ch << "' at cell " << row << "," << column << " pixel " << y << "," << x;
      }
  }

  static void expect_blank(int row, int column) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(pixel(row, column, y, x), 0) << row << "," << column;
    EXPECT_EQ(console_cell(row, column).ch, ' ');
    EXPECT_EQ(console_cell(row, column).attr, 0);
  }
};

TEST_F(GraphicsTextTest, GlyphsHaveBothSetAndClearPixels) {
  for (uint8_t ch : {'0', '8', 'A', 'T', 'e', ':', '-'}) {
    int set = 0;
    for (int y = 0; y < 8; ++y)
      set += __builtin_popcount(font8x8_glyph(ch)[y]);
    // A nearly empty or nearly full glyph would make the pixel comparisons in the other tests
    // prove little.
    EXPECT_GT(set, 4) << ch;
    EXPECT_LT(set, 60) << ch;
  }
}

TEST_F(GraphicsTextTest, PrintDrawsTheGlyphInTheAttributeColourAndRecordsIt) {
  frame_store(1 * 8 * FRAME_WIDTH + 4 * 8, 9); // first pixel of the next cell
  console_text_colour(14);
  console_background(2);
  console_goto(3, 2);
  console_print("X");
  console_goto(3, 2);
  console_print("8"); // printed over: no pixel of the X may remain
  // The whole attribute, background 2 above colour 14, is the value of the set pixels; the clear
  // ones are 0, not 2.
  expect_glyph(1, 2, '8', 0x2E);
  EXPECT_EQ(console_cell(1, 2).ch, '8');
  EXPECT_EQ(console_cell(1, 2).attr, 0x2E);
  EXPECT_EQ(pixel(1, 4, 0, 0), 9);
  EXPECT_EQ(console_cursor_column(), 3);
}

TEST_F(GraphicsTextTest, ScrollAndClearActOnTheWindowCellsOnly) {
  console_goto(3, 1);
  console_print("!");
  console_window(1, 1, 2, 2);
  console_text_colour(12);
  // The 2 x 2 window takes AB over CD; the scroll moves CD up and blanks the lower row.
  console_print("ABCD"); // D fills the window, which scrolls at once
  expect_glyph(0, 0, 'C', 12);
  expect_glyph(0, 1, 'D', 12);
  EXPECT_EQ(console_cell(0, 0).ch, 'C');
  expect_blank(1, 0);
  expect_blank(1, 1);
  expect_glyph(0, 2, '!', 7);

  console_clear();
  expect_blank(0, 0);
  expect_blank(0, 1);
  expect_glyph(0, 2, '!', 7);
}

TEST_F(GraphicsTextTest, WindowIsLimitedToFortyColumns) {
  console_goto(40, 25);
  EXPECT_EQ(console_cursor_column(), 39);
  // The scroll is what proves the limit: with 80 columns, column 39 would not be the last and Z
  // would stay on row 24.
  console_print("Z"); // the last cell: the whole 40 x 25 screen scrolls
  expect_glyph(23, 39, 'Z', 7);
  EXPECT_EQ(console_cursor_row(), 24);
  EXPECT_EQ(console_cursor_column(), 0);
}

TEST_F(GraphicsTextTest, TeletypeDrawsInLightGreyAndAModeSwitchClearsTheShadow) {
  console_text_colour(15);
  // dos_print ignores the colour 15 just set and draws in 7.
  dos_print("E\n");
  expect_glyph(0, 0, 'E', 7);
  EXPECT_EQ(console_cell(0, 0).attr, 7);
  console_set_mode(VIDEO_MODE_TEXT);
  console_set_mode(VIDEO_MODE_GRAPHICS);
  expect_blank(0, 0);
}

} // namespace
