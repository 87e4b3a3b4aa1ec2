/*
 * Checks how the 320 x 200 frame is fitted into a terminal and drawn as character cells.
 * term_picture_fit chooses a size from the style and the room, top and left may then be set to
 * move the picture, and term_picture_draw fills a screen from which shown_pixel reads back the
 * colour at a frame position. Where the cells can hold all their pixels' colours the result must
 * match the frame exactly; at reduced sizes the live whites, 15 and 31, must survive.
 */
#include "platform/terminal/term_picture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "tests/platform/terminal/term_screens.h"

namespace {

constexpr TermPictureStyle STYLES[] = {TermPictureStyle::half_blocks, TermPictureStyle::braille,
                                       TermPictureStyle::solid};

TEST(TermPicture, FitsTheFramesShapeWithoutMagnifying) {
  struct Case {
    TermPictureStyle style;
    int rows, cols; // the room
    int fit_rows, fit_cols;
    bool full;
  };
  // Half blocks put two pixel rows in a text row and braille puts four. So 29 rows of half blocks
  // are 58 pixel rows, and 58 * 320 / 200 = 92.8 is rounded down to 92 columns. A single column
  // leaves room for less than one pixel row, so nothing fits and both sizes are 0.
  const Case cases[] = {
      {TermPictureStyle::half_blocks, 100, 320, 100, 320, true},
      {TermPictureStyle::half_blocks, 300, 900, 100, 320, true},
      {TermPictureStyle::half_blocks, 30, 100, 30, 96, false},
      {TermPictureStyle::half_blocks, 29, 100, 29, 92, false},
      {TermPictureStyle::half_blocks, 25, 80, 25, 80, false},
      {TermPictureStyle::half_blocks, 100, 319, 99, 319, false},
      {TermPictureStyle::braille, 50, 160, 50, 160, true},
      {TermPictureStyle::braille, 60, 200, 50, 160, true},
      {TermPictureStyle::braille, 25, 80, 25, 80, false},
      {TermPictureStyle::braille, 24, 80, 24, 76, false},
      {TermPictureStyle::braille, 67, 240, 50, 160, true},
      {TermPictureStyle::solid, 25, 80, 25, 80, false},
      {TermPictureStyle::half_blocks, 1, 1, 0, 0, false},
      {TermPictureStyle::braille, 0, 0, 0, 0, false},
  };
  for (const Case& k : cases) {
    TermPicture p = term_picture_fit(k.style, k.rows, k.cols);
    EXPECT_EQ(p.rows, k.fit_rows) << k.cols << " x " << k.rows;
    EXPECT_EQ(p.cols, k.fit_cols) << k.cols << " x " << k.rows;
    EXPECT_EQ(term_picture_full(p), k.full) << k.cols << " x " << k.rows;
  }
}

// The screen ends where the picture does, so top and left must be set before the call.
TermScreen drawn(const std::vector<uint8_t>& frame, const TermPicture& p) {
  TermScreen out = screen(p.top + p.rows, p.left + p.cols);
  term_picture_draw(frame.data(), p, out);
  return out;
}

TEST(TermPicture, BrailleIsExactWhereEveryCellHoldsTwoColours) {
  std::mt19937 random(18);
  std::vector<uint8_t> frame(FRAME_BYTES, 0);
  // Each 2 x 4 block two random colours in a random pattern; one block of
  // each of the patterns that read better as a blank or a half block.
  const unsigned special[] = {0x00, 0xFF, 0x0F, 0xF0, 0x55, 0xAA};
  for (int by = 0; by < 50; ++by)
    for (int bx = 0; bx < 160; ++bx) {
      uint8_t a = uint8_t(random()), b = uint8_t(random());
      unsigned pattern = bx < 6 && by == 0 ? special[bx] : random() & 0xFF;
      // Bit i is the pixel at row i / 2, column i % 2 of the block: 0x0F fills the upper two rows
      // and 0x55 the left column. 0xF0 gets the same upper half block as 0x0F, with the two
      // colours the other way round.
      for (int i = 0; i < 8; ++i)
        frame[(4 * by + i / 2) * 320 + 2 * bx + i % 2] = pattern >> i & 1 ? a : b;
    }
  TermPicture p = term_picture_fit(TermPictureStyle::braille, 50, 160);
  p.top = 3;
  p.left = 7;
  TermScreen out = drawn(frame, p);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      ASSERT_EQ(shown_pixel(out, p, x, y), frame[y * 320 + x]) << x << ", " << y;
  EXPECT_EQ(term_picture_kept(frame.data(), p), FRAME_PICTURE_BYTES);
  // The patterns that have solid characters get them.
  const char32_t solid[] = {U' ', U' ', U'\u2580', U'\u2580', U'\u258C', U'\u258C'};
  for (int bx = 0; bx < 6; ++bx)
    EXPECT_EQ(out.at(3, 7 + bx).glyph, solid[bx]) << bx;
  // A third colour is shown as one of the two.
  frame[0] = uint8_t(frame[1] + 1);
  // With the line above, the first cell now holds three different colours, one more than a
  // foreground and a background can show.
  frame[321] = uint8_t(frame[1] + 2);
  EXPECT_LT(term_picture_kept(frame.data(), p), FRAME_PICTURE_BYTES);
}

TEST(TermPicture, HalfBlocksAtFullResolutionAreExact) {
  std::mt19937 random(7);
  std::vector<uint8_t> frame(FRAME_BYTES);
  for (uint8_t& b : frame)
    b = uint8_t(random());
  TermPicture p = term_picture_fit(TermPictureStyle::half_blocks, 100, 320);
  TermScreen out = drawn(frame, p);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      ASSERT_EQ(shown_pixel(out, p, x, y), frame[y * 320 + x]);
  EXPECT_EQ(term_picture_kept(frame.data(), p), FRAME_PICTURE_BYTES);
}

// Random frames of the run's colours (black, cells that have lived, the
// border, a few live cells in either white) at sizes from the smallest up.
TEST(TermPicture, NoLiveCellIsLostAtAnySize) {
  std::mt19937 random(2026);
  const uint8_t colours[] = {0, 0, 0, 0, 1, 1, 4, 2};
  std::vector<uint8_t> frame(FRAME_BYTES);
  for (int trial = 0; trial < 60; ++trial) {
    for (uint8_t& b : frame) {
      unsigned r = random() % 1000;
      // About 8 pixels in 1000 are live, odd r giving 15 and even r 31; the others come from the
      // table, where half the entries are black.
      b = r < 8 ? (r % 2 ? 15 : 31) : colours[r % 8];
    }
    // The ranges run past 100 x 320, so they include full size as well as rooms too small for a
    // picture.
    int rows = 1 + int(random() % 110), cols = 1 + int(random() % 330);
    for (TermPictureStyle style : STYLES) {
      TermPicture p = term_picture_fit(style, rows, cols);
      if (p.rows == 0)
        continue;
      TermScreen out = drawn(frame, p);
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
          uint8_t c = frame[y * 320 + x];
          // Only live pixels are compared, since a neighbour that shares a reduced pixel with one
          // may turn white. Either white will do, as both can fall into the same reduced pixel.
          if (c == 15 || c == 31) {
            int shown = shown_pixel(out, p, x, y);
            ASSERT_TRUE(shown == 15 || shown == 31)
                << "pixel " << x << ", " << y << " at " << cols << " x " << rows
                << " in style " << int(style) << " shows " << shown;
          }
        }
    }
  }
}

} // namespace
