/*
 * Checks the 8 x 8 glyphs by rules about their shape instead of against stored pictures: which are
 * blank, which must differ, which edges stay free and which must join. The helpers at the top read
 * the glyph rows for all the tests, and art() adds a drawing to many of the failure messages.
 * Character codes follow the PC's code page 437, where the box, shade and block pieces lie above
 * 127.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "platform/display/font8x8.h"

namespace {

// The highest bit of a row is its leftmost pixel, so a row of 0x80 lights x = 0 alone.
bool pixel(uint8_t ch, int y, int x) { return (font8x8_glyph(ch)[y] >> (7 - x)) & 1; }

int pixel_count(uint8_t ch) {
  int count = 0;
  for (int y = 0; y < 8; ++y)
    count += __builtin_popcount(font8x8_glyph(ch)[y]);
  return count;
}

bool same_glyph(uint8_t a, uint8_t b) {
  for (int y = 0; y < 8; ++y)
    if (font8x8_glyph(a)[y] != font8x8_glyph(b)[y])
      return false;
  return true;
}

// The glyph drawn as text, so that a failure shows the shape at fault.
std::string art(uint8_t ch) {
  std::string text = "\n";
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x)
      text += pixel(ch, y, x) ? 'X' : '.';
    text += '\n';
  }
  return text;
}

// The upper half block has four full rows over four empty ones, so a drawing turned upside down
// would show here.
TEST(Font8x8, ArtHelperDrawsTheGlyphRowByRow) {
  EXPECT_EQ(art(0xDF), "\nXXXXXXXX\nXXXXXXXX\nXXXXXXXX\nXXXXXXXX\n"
                       "........\n........\n........\n........\n");
}

TEST(Font8x8, SpaceZeroAndFFAreBlankAndEveryOtherByteShowsSomething) {
  for (int ch = 0; ch < 256; ++ch) {
    bool blank = ch == 0 || ch == ' ' || ch == 255;
    EXPECT_EQ(pixel_count(static_cast<uint8_t>(ch)) == 0, blank) << ch << art(static_cast<uint8_t>(ch));
  }
}

TEST(Font8x8, PrintableAsciiGlyphsAreAllDifferent) {
  // Starting b after a compares each pair once: 95 characters, 4465 pairs.
  for (int a = 32; a < 127; ++a)
    for (int b = a + 1; b < 127; ++b)
      EXPECT_FALSE(same_glyph(static_cast<uint8_t>(a), static_cast<uint8_t>(b)))
          << "'" << char(a) << "' and '" << char(b) << "'" << art(static_cast<uint8_t>(a));
}

// Letters and digits leave the last column, and all but descenders the last
// row, blank so neighbouring characters and lines never touch.
TEST(Font8x8, LettersAndDigitsKeepClearOfTheRightColumnAndBottomRow) {
  const std::string descenders = "gjpqy";
  for (int ch = '0'; ch <= 'z'; ++ch) {
    // The range from '0' to 'z' also takes in punctuation such as ':' and '[', which the rule does
    // not cover.
    if (!std::isalnum(ch))
      continue;
    auto c = static_cast<uint8_t>(ch);
    for (int y = 0; y < 8; ++y)
      EXPECT_FALSE(pixel(c, y, 7)) << char(ch) << art(c);
    bool descends = descenders.find(char(ch)) != std::string::npos;
    // Works both ways: a descender must reach the last row, and no other letter or digit may.
    EXPECT_EQ(font8x8_glyph(c)[7] != 0, descends) << char(ch) << art(c);
  }
}

constexpr uint8_t TOP_LEFT = 0xC9, TOP_RIGHT = 0xBB, BOTTOM_LEFT = 0xC8, BOTTOM_RIGHT = 0xBC,
                  HORIZONTAL = 0xCD, VERTICAL = 0xBA;

// Every pair of box pieces that meet in a frame must continue each other's
// lines across the shared cell edge, and those lines must be there at all.
TEST(Font8x8, DoubleLineBoxPiecesJoinAcrossCellEdges) {
  const std::pair<uint8_t, uint8_t> side_by_side[] = {
      {TOP_LEFT, HORIZONTAL},    {HORIZONTAL, HORIZONTAL}, {HORIZONTAL, TOP_RIGHT},
      {BOTTOM_LEFT, HORIZONTAL}, {HORIZONTAL, BOTTOM_RIGHT}};
  for (auto [left, right] : side_by_side) {
    int joined = 0;
    for (int y = 0; y < 8; ++y) {
      EXPECT_EQ(pixel(left, y, 7), pixel(right, y, 0)) << int(left) << " | " << int(right) << " row " << y;
      joined += pixel(left, y, 7);
    }
    // Equal edges alone would also hold for two blank ones; the count demands both strokes of the
    // double line.
    EXPECT_EQ(joined, 2) << int(left) << " | " << int(right) << art(left) << art(right);
  }

  const std::pair<uint8_t, uint8_t> stacked[] = {
      {TOP_LEFT, VERTICAL},      {TOP_RIGHT, VERTICAL}, {VERTICAL, VERTICAL},
      {VERTICAL, BOTTOM_LEFT}, {VERTICAL, BOTTOM_RIGHT}};
  for (auto [upper, lower] : stacked) {
    // Rows are whole bytes, so one comparison covers all eight columns of the shared edge.
    EXPECT_EQ(font8x8_glyph(upper)[7], font8x8_glyph(lower)[0]) << int(upper) << " over " << int(lower);
    EXPECT_EQ(__builtin_popcount(font8x8_glyph(upper)[7]), 2) << int(upper) << art(upper) << art(lower);
  }

  // The two kinds of straight line sit on the same offsets, so corners line up.
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(pixel(HORIZONTAL, i, 0), pixel(VERTICAL, 0, i)) << i;
}

TEST(Font8x8, ShadesDarkenInOrderAndHalfBlocksSplitTheFullBlock) {
  EXPECT_LT(pixel_count(0xB0), pixel_count(0xB1));
  EXPECT_LT(pixel_count(0xB1), pixel_count(0xB2));
  EXPECT_EQ(pixel_count(0xDB), 64);
  for (int y = 0; y < 8; ++y) {
    // The OR leaves no pixel uncovered and the AND none covered twice. Both would still hold with
    // the two halves swapped, so the check after the loop settles that 0xDF is the upper one.
    EXPECT_EQ(font8x8_glyph(0xDF)[y] | font8x8_glyph(0xDC)[y], 0xFF) << y;
    EXPECT_EQ(font8x8_glyph(0xDF)[y] & font8x8_glyph(0xDC)[y], 0) << y;
  }
  EXPECT_EQ(font8x8_glyph(0xDF)[0], 0xFF);
}

TEST(Font8x8, MiddleDotIsSmallAndCentred) {
  constexpr uint8_t DOT = 0xFA;
  // The bounds start outside the glyph, so the first lit pixel sets all four.
  int left = 8, right = -1, top = 8, bottom = -1;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (pixel(DOT, y, x)) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  // Columns run from 0 to 7, so equal margins make the outer two add up to 7, as 3 and 4 do.
  EXPECT_EQ(left + right, 7) << art(DOT);
  EXPECT_EQ(top + bottom, 7) << art(DOT);
  EXPECT_LE(pixel_count(DOT), 4);
}

} // namespace
