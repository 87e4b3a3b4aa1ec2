/*
 * Sets up console text or frame bytes, renders them into a pixel buffer and compares single pixels
 * with colours written out as 0xRRGGBB. The fixture resets the platform before each test, so a
 * test states only what it changes. Text checks work on cells 8 pixels wide and 16 high; graphics
 * checks work on frame pixels drawn as 2 by 2 blocks.
 */
#include "platform/front/backend.h"
#include "platform/console.h"
#include "platform/display/palette.h"
#include "platform/display/render.h"
#include "platform/frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RenderTest : public ::testing::Test {
protected:
  void SetUp() override { platform_reset(); }

  const std::vector<uint32_t>& render(bool cursor_on) {
    render_screen(pixels.data(), cursor_on);
    return pixels;
  }
  uint32_t pixel(int x, int y) const { return pixels[y * SCREEN_WIDTH + x]; }

  // Every pixel of a text cell: the glyph's bits in fg, the rest in bg.
  void expect_cell(int row, int column, uint8_t ch, uint32_t fg, uint32_t bg) {
    // The expected shape comes from text_glyph itself, so this checks placement, bit order and
    // colours, not the font's drawing. Bit 0x80 is the leftmost pixel.
    const uint8_t* glyph = text_glyph(ch);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(pixel(column * 8 + x, row * 16 + y), (glyph[y] & (0x80 >> x)) ? fg : bg)
            << "cell " << row << "," << column << " pixel " << x << "," << y;
  }

  // The starting colour is one that no test expects, so a pixel the renderer leaves unwritten
  // fails its comparison.
  std::vector<uint32_t> pixels = std::vector<uint32_t>(SCREEN_WIDTH * SCREEN_HEIGHT, 0x123456);
};

TEST_F(RenderTest, TextCellsShowTheirGlyphInTheirColours) {
  console_goto(3, 2); // column 2, row 1 of the screen, 0-based
  console_text_colour(14);
  console_background(1);
  console_print("A\xdb");
  console_hide_cursor();
  render(true);
  expect_cell(1, 2, 'A', 0xFFFF55, 0x0000AA);
  expect_cell(1, 3, 0xDB, 0xFFFF55, 0x0000AA);
  expect_cell(0, 0, ' ', 0xAAAAAA, 0x000000); // untouched cells: light grey on black
  expect_cell(24, 79, ' ', 0xAAAAAA, 0x000000);
}

TEST_F(RenderTest, BlinkBitDoesNotBrightenTheBackground) {
  console_text_colour(0x8F); // white, blinking
  // If the blink bit were taken as background intensity, background 2 would come out as bright
  // green instead of 0x00AA00.
  console_background(2);
  console_print("B");
  render(false);
  expect_cell(0, 0, 'B', 0xFFFFFF, 0x00AA00);
}

TEST_F(RenderTest, VisibleCursorIsAnUnderlineInTheCellsForeground) {
  console_text_colour(12);
  console_print("x"); // the cursor moves to column 1 of row 0; that cell is blank, grey
  render(true);
  for (int y = 0; y < 16; ++y)
    for (int x = 8; x < 16; ++x)
      ASSERT_EQ(pixel(x, y), y >= 14 ? 0xAAAAAAu : 0x000000u) << x << "," << y;
  expect_cell(0, 0, 'x', 0xFF5555, 0x000000);

  // The cursor needs both the argument and the console's own setting: each is turned off in turn
  // here, and either alone must hide it.
  render(false);
  expect_cell(0, 1, ' ', 0xAAAAAA, 0x000000);

  console_hide_cursor();
  render(true);
  expect_cell(0, 1, ' ', 0xAAAAAA, 0x000000);
}

TEST_F(RenderTest, CursorUnderlinesAPrintedGlyph) {
  console_print("M");
  console_goto(1, 1);
  render(true);
  const uint8_t* glyph = text_glyph('M');
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(pixel(x, y), (y >= 14 || (glyph[y] & (0x80 >> x))) ? 0xAAAAAAu : 0u) << x << "," << y;
}

TEST_F(RenderTest, GraphicsFrameIsDoubledThroughThePalette) {
  console_set_mode(VIDEO_MODE_GRAPHICS);
  // Offset 7 * FRAME_WIDTH + 5 is x 5, y 7, which doubles to screen pixels 10 to 11 across and 14
  // to 15 down.
  frame_store(7 * FRAME_WIDTH + 5, 40);                 // (5, 7) bright red
  frame_store(FRAME_PICTURE_BYTES - 1, 15);             // the last pixel shown
  frame_store(FRAME_PICTURE_BYTES, 40);                 // beyond the picture: unseen
  render(true);
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) {
      EXPECT_EQ(pixel(10 + dx, 14 + dy), 0xFF0000u);
      EXPECT_EQ(pixel(638 + dx, 398 + dy), 0xFFFFFFu);
    }
  // The four neighbours of the doubled block, left, right, above and below, must stay black, so
  // the block is exactly two pixels each way.
  EXPECT_EQ(pixel(9, 14), 0u);
  EXPECT_EQ(pixel(12, 14), 0u);
  EXPECT_EQ(pixel(10, 13), 0u);
  EXPECT_EQ(pixel(10, 16), 0u);
  EXPECT_EQ(pixel(0, 0), 0u);
}

TEST_F(RenderTest, GraphicsModeShowsNoCursor) {
  console_set_mode(VIDEO_MODE_GRAPHICS);
  render(true);
  for (uint32_t p : pixels)
    ASSERT_EQ(p, 0u);
}

} // namespace
