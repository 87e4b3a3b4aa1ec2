#include "platform/terminal/term_render.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/frame.h"

#include "platform/terminal/term_compose.h"

namespace {

uint16_t text(int n) { return uint16_t(TERM_TEXT_COLOUR + n); }

TermScreen screen(int rows, int cols) {
  TermScreen s;
  s.reset(rows, cols);
  return s;
}

std::string diff(const TermScreen& before, const TermScreen& after,
                 TermColourDepth depth = TermColourDepth::ansi16) {
  std::string out;
  term_render_diff(before, after, term_colour_map(), depth, out);
  return out;
}

TEST(TermRender, EqualScreensNeedNoOutput) {
  TermScreen a = screen(25, 80);
  a.at(3, 4) = {U'A', text(15), text(1)};
  a.cursor_visible = true;
  a.cursor_row = 5;
  EXPECT_EQ(diff(a, a), "");
}

TEST(TermRender, OnlyChangedCellsAreWritten) {
  TermScreen before = screen(3, 10);
  TermScreen after = before;
  after.at(1, 4) = {U'X', text(15), text(1)};
  after.at(1, 5) = {U'Y', text(15), text(1)};
  // Same colours on the same line: one move and one colour change for both;
  // the gap to the next change is skipped with a cursor-forward.
  after.at(1, 8) = {U'\u2554', text(15), text(1)};
  EXPECT_EQ(diff(before, after), "\x1b[2;5H\x1b[97;44mXY\x1b[2C\xe2\x95\x94");
  // Back: only those three cells again, in the terminal's own colours.
  EXPECT_EQ(diff(after, before), "\x1b[2;5H\x1b[49m  \x1b[2C ");
}

TEST(TermRender, SixteenColoursInAnsiOrderWithBrightOnes) {
  const int fg[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  const int bg[8] = {40, 44, 42, 46, 41, 45, 43, 47};
  for (int n = 0; n < 16; ++n) {
    TermScreen before = screen(1, 2);
    TermScreen after = before;
    after.at(0, 0) = {U'#', text(n), text(n % 8)};
    EXPECT_EQ(diff(before, after),
              "\x1b[1;1H\x1b[" + std::to_string(fg[n]) + ";" +
                  std::to_string(bg[n % 8]) + "m#")
        << "colour " << n;
  }
}

TEST(TermRender, TrueColourSendsTheDosColours) {
  TermScreen before = screen(1, 2);
  TermScreen after = before;
  after.at(0, 1) = {U'*', text(14), text(4)}; // yellow on red
  EXPECT_EQ(diff(before, after, TermColourDepth::truecolor),
            "\x1b[1;2H\x1b[38;2;255;255;85;48;2;170;0;0m*");
  EXPECT_EQ(term_colour_depth_from_env("truecolor"), TermColourDepth::truecolor);
  EXPECT_EQ(term_colour_depth_from_env("24bit"), TermColourDepth::truecolor);
  EXPECT_EQ(term_colour_depth_from_env(nullptr), TermColourDepth::ansi16);
  EXPECT_EQ(term_colour_depth_from_env("yes"), TermColourDepth::ansi16);
}

TEST(TermRender, CursorIsPlacedShownAndHidden) {
  TermScreen hidden = screen(25, 80);
  TermScreen shown = hidden;
  shown.cursor_visible = true;
  shown.cursor_row = 3;
  shown.cursor_col = 7;
  EXPECT_EQ(diff(hidden, shown), "\x1b[4;8H\x1b[?25h");
  EXPECT_EQ(diff(shown, hidden), "\x1b[?25l");

  TermScreen moved = shown;
  moved.cursor_col = 8;
  EXPECT_EQ(diff(shown, moved), "\x1b[4;9H");

  // Drawing hides the cursor first and puts it back after.
  TermScreen typed = shown;
  typed.at(3, 7) = {U'a', text(7), text(0)};
  typed.cursor_col = 8;
  EXPECT_EQ(diff(shown, typed), "\x1b[?25l\x1b[37;40ma\x1b[?25h");
}

TEST(TermRender, UnknownScreenIsClearedAndDrawnWhole) {
  TermScreen after = screen(2, 3);
  after.at(1, 2) = {U'Q', text(7), text(0)};
  EXPECT_EQ(diff(TermScreen{}, after), "\x1b[0m\x1b[?25l\x1b[2J\x1b[2;3H\x1b[37;40mQ");
}

TEST(TermCompose, TextModeCellsAndCursor) {
  TermTextScreen console{};
  for (auto& row : console.cells)
    for (auto& cell : row)
      cell = {' ', 0x07};
  console.cells[0][0] = {0xC9, 0x1F}; // a double box corner, white on blue
  console.cells[24][79] = {'%', 0x4E};
  console.cursor_visible = true;
  console.cursor_row = 19;
  console.cursor_col = 24;
  TermScreen out = screen(30, 100);
  term_compose_text(console, out);
  EXPECT_EQ(out.at(0, 0), (TermCell{U'\u2554', text(15), text(1)}));
  EXPECT_EQ(out.at(24, 79), (TermCell{U'%', text(14), text(4)}));
  EXPECT_EQ(out.at(24, 80), TermCell{}); // beyond the PC's screen
  EXPECT_TRUE(out.cursor_visible);
  EXPECT_EQ(out.cursor_row, 19);
  EXPECT_EQ(out.cursor_col, 24);

  TermScreen small = screen(20, 60);
  term_compose_text(console, small);
  std::string notice;
  for (int c = 0; c < 55; ++c)
    notice += char(small.at(19, c).glyph);
  EXPECT_EQ(notice, "TESSORA needs a terminal of at least 80 x 25 characters");
  EXPECT_FALSE(small.cursor_visible); // row 19 holds the notice
}


std::string row_text(const TermScreen& s, int row) {
  std::string t;
  for (int c = 0; c < s.cols && s.at(row, c).glyph < 0x80; ++c)
    t += char(s.at(row, c).glyph);
  return t.substr(0, t.find_last_not_of(' ') + 1);
}

constexpr char32_t HALF = U'\u2580';

TEST(TermCompose, FullResolutionHalfBlocks) {
  std::vector<uint8_t> frame(FRAME_BYTES, 0);
  frame[0] = 4;                  // (0, 0) red, over
  frame[320] = 15;               // (0, 1) white
  frame[199 * 320 + 5] = 1;      // the bottom row's pixel 5, blue
  frame[64000] = 15;             // past the picture: never shown
  TermScreen out = screen(TERM_FULL_PICTURE_ROWS, TERM_FULL_PICTURE_COLUMNS);
  term_compose_graphics(frame.data(), out);
  EXPECT_EQ(out.at(0, 0), (TermCell{HALF, 4, 15}));
  EXPECT_EQ(out.at(0, 1), (TermCell{HALF, 0, 0}));
  EXPECT_EQ(out.at(99, 5), (TermCell{HALF, 0, 1}));
  EXPECT_EQ(out.at(99, 319), (TermCell{HALF, 0, 0}));
  EXPECT_FALSE(out.cursor_visible);

  // As the terminal gets it: the half block in the palette's colours.
  TermScreen blank_picture = out;
  blank_picture.at(0, 0) = {HALF, 0, 0};
  EXPECT_EQ(diff(blank_picture, out), "\x1b[1;1H\x1b[31;107m\xe2\x96\x80");
}

TEST(TermCompose, ReducedPictureKeepsALoneWhitePixel) {
  for (uint8_t white : {uint8_t(15), uint8_t(31)}) {
    // A live cell in the middle of cells that have lived: blue outnumbers
    // it in any reduced pixel, yet white must win.
    std::vector<uint8_t> frame(FRAME_BYTES, 0);
    for (int y = 115; y < 131; ++y)
      for (int x = 70; x < 86; ++x)
        frame[y * 320 + x] = 1;
    frame[123 * 320 + 77] = white;
    TermScreen out = screen(30, 100);
    term_compose_graphics(frame.data(), out);
    // 29 lines for the picture: 58 pixel rows, so 92 columns of the shape.
    int whites = 0;
    for (int r = 0; r < 29; ++r) {
      for (int c = 0; c < 92; ++c) {
        const TermCell& cell = out.at(r, c);
        ASSERT_EQ(cell.glyph, HALF);
        whites += (cell.fg == white) + (cell.bg == white);
        for (uint16_t colour : {cell.fg, cell.bg})
          EXPECT_TRUE(colour == 0 || colour == 1 || colour == white);
      }
      EXPECT_EQ(out.at(r, 92), TermCell{});
    }
    EXPECT_EQ(whites, 1);
    EXPECT_EQ(row_text(out, 29),
              "Reduced picture: full resolution needs a terminal of 320 x 100 "
              "characters (this one is 100 x 30)");
  }
}

TEST(TermCompose, ReducedPictureKeepsThinLinesOverBlack) {
  std::vector<uint8_t> frame(FRAME_BYTES, 0);
  for (int x = 0; x < 255; ++x)
    frame[x] = 4; // the red border's top line
  for (int y = 0; y < 200; ++y)
    frame[y * 320 + 254] = 4; // and its right-hand line
  frame[100 * 320 + 100] = 1;  // one cell that has lived
  TermScreen out = screen(30, 100);
  term_compose_graphics(frame.data(), out);
  int red_top = 0, red_right = 0, blue = 0;
  for (int c = 0; c < 92; ++c)
    red_top += out.at(0, c).fg == 4;
  for (int r = 0; r < 29; ++r)
    for (int c = 0; c < 92; ++c) {
      red_right += out.at(r, c).fg == 4 && out.at(r, c).bg == 4;
      blue += (out.at(r, c).fg == 1) + (out.at(r, c).bg == 1);
    }
  EXPECT_EQ(red_top, 255 * 92 / 320 + 1); // every reduced column that covers it
  EXPECT_EQ(red_right, 29);               // the whole column that covers x 254
  EXPECT_EQ(blue, 1);
}

TEST(TermCompose, FullResolutionFromExactly320By100) {
  std::vector<uint8_t> frame(FRAME_BYTES, 0);
  TermScreen exact = screen(100, 320), narrower = screen(100, 319);
  term_compose_graphics(frame.data(), exact);
  term_compose_graphics(frame.data(), narrower);
  EXPECT_EQ(exact.at(99, 319).glyph, HALF);
  EXPECT_EQ(row_text(narrower, 99).substr(0, 16), "Reduced picture:");
}

} // namespace
