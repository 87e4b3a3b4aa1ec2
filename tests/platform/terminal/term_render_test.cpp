/*
 * Checks the exact bytes that term_render_diff sends to turn one screen into another. The tests
 * pass a before and an after screen through diff() and compare the whole string, so skipped cells,
 * colour changes and cursor moves count as much as the glyphs. Screen positions count from 0, but
 * those in the escape sequences count from 1.
 */
#include "platform/terminal/term_render.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/terminal/term_screens.h"

namespace {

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
  // After Y the cursor stands in column 6 and the next change is in column 8, hence the 2C. The
  // way back sends only 49, as a space shows no foreground.
  EXPECT_EQ(diff(before, after), "\x1b[2;5H\x1b[97;44mXY\x1b[2C\xe2\x95\x94");
  // Back: only those three cells again, in the terminal's own colours.
  EXPECT_EQ(diff(after, before), "\x1b[2;5H\x1b[49m  \x1b[2C ");
}

TEST(TermRender, SixteenColoursInAnsiOrderWithBrightOnes) {
  // DOS colours have blue in bit 0 and red in bit 2, ANSI the reverse: 1 is blue, sent as 34, and
  // 4 is red, sent as 31.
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
  // The cursor already stands on this cell, and writing it carries the cursor to column 8, so no
  // move is sent.
  typed.at(3, 7) = {U'a', text(7), text(0)};
  typed.cursor_col = 8;
  EXPECT_EQ(diff(shown, typed), "\x1b[?25l\x1b[37;40ma\x1b[?25h");
}

TEST(TermRender, UnknownScreenIsClearedAndDrawnWhole) {
  TermScreen after = screen(2, 3);
  after.at(1, 2) = {U'Q', text(7), text(0)};
  // An empty TermScreen stands for unknown contents. The colours are reset before the clear so
  // that it fills with the terminal's own background, and blank cells then need no writing.
  EXPECT_EQ(diff(TermScreen{}, after), "\x1b[0m\x1b[?25l\x1b[2J\x1b[2;3H\x1b[37;40mQ");
}

} // namespace
