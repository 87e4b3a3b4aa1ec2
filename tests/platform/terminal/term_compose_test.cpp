#include "platform/terminal/term_compose.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/frame.h"
#include "platform/terminal/term_render.h"
#include "tests/platform/terminal/term_screens.h"

namespace {

constexpr char32_t HALF = U'\u2580';
constexpr uint8_t RED = 4, LIVE = 31;
const TermNotice NO_FACTS{};

TermTextScreen menu_like() {
  TermTextScreen console{};
  for (auto& row : console.cells)
    for (auto& cell : row)
      cell = {' ', 0x07};
  console.cells[0][0] = {0xC9, 0x1F}; // a double box corner, white on blue
  console.cells[24][79] = {'%', 0x4E};
  console.cursor_visible = true;
  console.cursor_row = 19;
  console.cursor_col = 24;
  return console;
}

TEST(TermCompose, TextModeCellsAndCursorCentred) {
  TermTextScreen console = menu_like();
  TermScreen out = screen(30, 100);
  term_compose_text(console, TermGlyphs::unicode, NO_FACTS, out);
  // 25 lines and the notice line below them, centred: 2 lines above, 10
  // columns each side.
  EXPECT_EQ(out.at(2, 10), (TermCell{U'\u2554', text(15), text(1)}));
  EXPECT_EQ(out.at(26, 89), (TermCell{U'%', text(14), text(4)}));
  EXPECT_EQ(out.at(26, 90), TermCell{}); // beyond the PC's screen
  EXPECT_EQ(out.at(1, 10), TermCell{});
  EXPECT_EQ(row_text(out, 27), ""); // no facts: no notice
  EXPECT_TRUE(out.cursor_visible);
  EXPECT_EQ(out.cursor_row, 21);
  EXPECT_EQ(out.cursor_col, 34);

  TermScreen exact = screen(25, 80);
  term_compose_text(console, TermGlyphs::unicode, NO_FACTS, exact);
  EXPECT_EQ(exact.at(0, 0).glyph, U'\u2554');
  EXPECT_EQ(exact.at(24, 79).glyph, U'%');

  TermScreen small = screen(20, 60);
  term_compose_text(console, TermGlyphs::unicode, NO_FACTS, small);
  EXPECT_EQ(small.at(0, 0).glyph, U'\u2554'); // from the top-left corner
  EXPECT_EQ(row_text(small, 19), "TESSORA needs a terminal of at least 80 x 25 characters");
  EXPECT_FALSE(small.cursor_visible); // row 19 holds the notice
}

TEST(TermCompose, TextModeInAnAsciiTerminal) {
  TermTextScreen console = menu_like();
  console.cells[1][0] = {0xBA, 0x1F}; // the box's side
  console.cells[2][0] = {0x82, 0x07}; // an accented letter
  TermScreen out = screen(26, 80);
  term_compose_text(console, TermGlyphs::ascii, NO_FACTS, out);
  EXPECT_EQ(out.at(0, 0), (TermCell{U'+', text(15), text(1)}));
  EXPECT_EQ(out.at(1, 0).glyph, U'|');
  EXPECT_EQ(out.at(2, 0).glyph, U'?');
  for (const TermCell& cell : out.cells)
    EXPECT_LT(cell.glyph, 0x80u);
  EXPECT_EQ(row_text(out, 25), "ASCII only: the locale is not UTF-8");
}

TermGraphicsScreen graphics(const std::vector<uint8_t>& frame) {
  TermGraphicsScreen s{};
  s.frame = frame.data();
  for (auto& row : s.text)
    for (auto& cell : row)
      cell = {' ', 0};
  return s;
}

TEST(TermCompose, FullResolutionHalfBlocks) {
  std::vector<uint8_t> frame(FRAME_BYTES, 0);
  frame[0] = 4;                  // (0, 0) red, over
  frame[320] = 15;               // (0, 1) white
  frame[199 * 320 + 5] = 1;      // the bottom row's pixel 5, blue
  frame[64000] = 15;             // past the picture: never shown
  TermScreen out = screen(100, 320);
  TermPicture p = term_compose_graphics(graphics(frame), TermGlyphs::unicode, NO_FACTS, out);
  EXPECT_EQ(p.style, TermPictureStyle::half_blocks);
  EXPECT_EQ(out.at(0, 0), (TermCell{HALF, 4, 15}));
  EXPECT_EQ(out.at(0, 1), (TermCell{HALF, 0, 0}));
  EXPECT_EQ(out.at(99, 5), (TermCell{HALF, 0, 1}));
  EXPECT_EQ(out.at(99, 319), (TermCell{HALF, 0, 0}));
  EXPECT_FALSE(out.cursor_visible);

  // As the terminal gets it: the half block in the palette's colours.
  TermScreen blank_picture = out;
  blank_picture.at(0, 0) = {HALF, 0, 0};
  std::string sent;
  term_render_diff(blank_picture, out, term_colour_map(), TermColourDepth::ansi16, sent);
  EXPECT_EQ(sent, "\x1b[1;1H\x1b[31;107m\xe2\x96\x80");
}

TEST(TermCompose, ReducedHalfBlocksKeepALoneWhitePixel) {
  for (uint8_t white : {uint8_t(15), uint8_t(31)}) {
    // A live cell in the middle of cells that have lived: blue outnumbers
    // it in any reduced pixel, yet white must win.
    std::vector<uint8_t> frame(FRAME_BYTES, 0);
    for (int y = 115; y < 131; ++y)
      for (int x = 70; x < 86; ++x)
        frame[y * 320 + x] = 1;
    frame[123 * 320 + 77] = white;
    TermScreen out = screen(30, 100);
    TermPicture p =
        term_compose_graphics(graphics(frame), TermGlyphs::no_braille, NO_FACTS, out);
    // 29 lines for the picture, one for the notice: 58 pixel rows, so 92
    // columns of the shape, 4 columns each side.
    EXPECT_EQ(p.top, 0);
    EXPECT_EQ(p.left, 4);
    int whites = 0;
    for (int r = 0; r < 29; ++r) {
      for (int c = 4; c < 96; ++c) {
        const TermCell& cell = out.at(r, c);
        ASSERT_EQ(cell.glyph, HALF);
        whites += (cell.fg == white) + (cell.bg == white);
        for (uint16_t colour : {cell.fg, cell.bg})
          EXPECT_TRUE(colour == 0 || colour == 1 || colour == white);
      }
      EXPECT_EQ(out.at(r, 3), TermCell{});
      EXPECT_EQ(out.at(r, 96), TermCell{});
    }
    EXPECT_EQ(whites, 1);
    EXPECT_EQ(row_text(out, 29),
              "    No braille on the Linux console  |  Reduced: full resolution at 320 x 100");
  }
}

TEST(TermCompose, ReducedHalfBlocksKeepThinLinesOverBlack) {
  std::vector<uint8_t> frame(FRAME_BYTES, 0);
  for (int x = 0; x < 255; ++x)
    frame[x] = 4; // the red border's top line
  for (int y = 0; y < 200; ++y)
    frame[y * 320 + 254] = 4; // and its right-hand line
  frame[100 * 320 + 100] = 1;  // one cell that has lived
  TermScreen out = screen(30, 100);
  term_compose_graphics(graphics(frame), TermGlyphs::no_braille, NO_FACTS, out);
  int red_top = 0, red_right = 0, blue = 0;
  for (int c = 4; c < 96; ++c)
    red_top += out.at(0, c).fg == 4;
  for (int r = 0; r < 29; ++r)
    for (int c = 4; c < 96; ++c) {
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
  EXPECT_EQ(term_compose_graphics(graphics(frame), TermGlyphs::unicode, NO_FACTS, exact).style,
            TermPictureStyle::half_blocks);
  EXPECT_EQ(exact.at(99, 319).glyph, HALF);
  // One column less: braille at full resolution, exact, centred.
  TermPicture p = term_compose_graphics(graphics(frame), TermGlyphs::unicode, NO_FACTS, narrower);
  EXPECT_EQ(p.style, TermPictureStyle::braille);
  EXPECT_EQ(p.top, 24);
  EXPECT_EQ(p.left, 79);
  EXPECT_EQ(row_text(narrower, 74), "");
  // Half blocks where braille is not to be had: reduced, and said so.
  term_compose_graphics(graphics(frame), TermGlyphs::no_braille, NO_FACTS, narrower);
  EXPECT_EQ(row_text(narrower, 99),
            "No braille on the Linux console  |  Reduced: full resolution at 320 x 100");
}

// --- The run screen as the program draws it ---------------------------------

struct Glider {
  int x, y;
};
constexpr Glider GLIDER[] = {{128, 100}, {129, 101}, {127, 102}, {128, 102}, {129, 102}};

void print_at(int row, int col, const char* s) {
  console_goto(col + 1, row + 1);
  console_print(s);
}

// The red border round the grid, a glider in it, and the texts right of
// it: counters white on blue (attribute 31), labels white on black.
TermGraphicsScreen run_screen_like() {
  console_reset();
  console_set_mode(VIDEO_MODE_GRAPHICS);
  for (int x = 0; x < 255; ++x) {
    frame_store(uint16_t(x), RED);
    frame_store(uint16_t(199 * 320 + x), RED);
  }
  for (int y = 0; y < 200; ++y) {
    frame_store(uint16_t(y * 320), RED);
    frame_store(uint16_t(y * 320 + 254), RED);
  }
  for (Glider g : GLIDER)
    frame_store(uint16_t(g.y * 320 + g.x), LIVE);
  console_text_colour(15);
  console_background(1);
  print_at(0, 33, "Time:-");
  print_at(1, 34, "    7");
  console_background(0);
  print_at(15, 32, "-> Go");
  print_at(24, 32, "Screen");
  TermGraphicsScreen s;
  term_graphics_screen_capture(s);
  return s;
}

struct Place {
  int row, col;
};

TEST(TermCompose, TextStaysTextAtItsPlace) {
  struct Case {
    int rows, cols;
    TermPictureStyle style;
    int top, left;
    Place time, counter, go, screen_label;
  };
  const Case cases[] = {
      {25, 80, TermPictureStyle::braille, 0, 0, {0, 66}, {1, 68}, {15, 64}, {24, 64}},
      {50, 160, TermPictureStyle::braille, 0, 0, {0, 132}, {2, 136}, {30, 128}, {48, 128}},
      {60, 200, TermPictureStyle::braille, 4, 20, {4, 152}, {6, 156}, {34, 148}, {52, 148}},
      // 37 picture rows under the notice: text row r at the first row whose
      // pixels begin inside it, ceil(37 r / 25).
      {40, 120, TermPictureStyle::braille, 1, 0, {1, 99}, {3, 102}, {24, 96}, {37, 96}},
  };
  TermGraphicsScreen run = run_screen_like();
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.cols) + " x " + std::to_string(k.rows));
    TermScreen out = screen(k.rows, k.cols);
    TermPicture p = term_compose_graphics(run, TermGlyphs::unicode, NO_FACTS, out);
    EXPECT_EQ(p.style, k.style);
    EXPECT_EQ(p.top, k.top);
    EXPECT_EQ(p.left, k.left);
    EXPECT_EQ(row_text(out, k.time.row, k.time.col).substr(0, 6), "Time:-");
    EXPECT_EQ(out.at(k.time.row, k.time.col), (TermCell{U'T', 31, 0}));
    EXPECT_EQ(out.at(k.time.row, k.time.col - 1).glyph, U' ');
    EXPECT_EQ(row_text(out, k.counter.row, k.counter.col - 2), "      7");
    EXPECT_EQ(row_text(out, k.go.row, k.go.col), "-> Go");
    EXPECT_EQ(out.at(k.go.row, k.go.col), (TermCell{U'-', 15, 0}));
    EXPECT_EQ(row_text(out, k.screen_label.row, k.screen_label.col), "Screen");
    // The picture round the text keeps every pixel: the glider, the border.
    for (Glider g : GLIDER)
      EXPECT_EQ(shown_pixel(out, p, g.x, g.y), LIVE) << g.x << ", " << g.y;
    EXPECT_EQ(shown_pixel(out, p, 254, 150), RED);
    EXPECT_EQ(shown_pixel(out, p, 100, 0), RED);
  }

  // At full resolution in half blocks the glyphs are the picture's pixels.
  TermScreen full = screen(100, 320);
  TermPicture p = term_compose_graphics(run, TermGlyphs::unicode, NO_FACTS, full);
  EXPECT_EQ(p.style, TermPictureStyle::half_blocks);
  for (const TermCell& cell : full.cells)
    ASSERT_EQ(cell.glyph, HALF);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      ASSERT_EQ(shown_pixel(full, p, x, y), run.frame[y * 320 + x]);
}

TEST(TermCompose, NoticeLineJoinsTheFrontEndsFactsAndTheReduction) {
  TermGraphicsScreen run = run_screen_like();
  TermNotice facts;
  facts.add("Speed 10/s");
  facts.add("Recording");
  TermScreen out = screen(30, 100);
  TermPicture p = term_compose_graphics(run, TermGlyphs::unicode, facts, out);
  EXPECT_EQ(p.style, TermPictureStyle::braille);
  EXPECT_EQ(p.rows, 29);
  EXPECT_EQ(p.cols, 92);
  EXPECT_EQ(row_text(out, 29), "    Speed 10/s  |  Recording  |  Reduced: full "
                               "resolution at 160 x 50");
  // At 80 x 25 the text needs every line: no notice.
  TermScreen small = screen(25, 80);
  p = term_compose_graphics(run, TermGlyphs::unicode, facts, small);
  EXPECT_EQ(p.rows, 25);
  EXPECT_EQ(row_text(small, 24, 64), "Screen");
}

TEST(TermCompose, ColourRichPicturesStayOnHalfBlocks) {
  // Eight colours in every 2 x 4 pixels: braille would show two of them.
  std::vector<uint8_t> frame(FRAME_BYTES, 0);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      frame[y * 320 + x] = uint8_t(32 + x % 2 + 2 * (y % 4));
  TermScreen out = screen(67, 240);
  EXPECT_EQ(term_compose_graphics(graphics(frame), TermGlyphs::unicode, NO_FACTS, out).style,
            TermPictureStyle::half_blocks);
  EXPECT_EQ(term_compose_graphics(run_screen_like(), TermGlyphs::unicode, NO_FACTS, out).style,
            TermPictureStyle::braille);
}

// Down to a single cell, every screen fits in what the terminal has: the
// texts are cut, the notice (which now says so) is cut, nothing is drawn
// outside it.
TEST(TermCompose, TerminalsSmallerThanTheScreen) {
  TermGraphicsScreen run = run_screen_like();
  TermTextScreen menu = menu_like();
  for (int rows : {1, 2, 3, 24, 25, 26})
    for (int cols : {1, 2, 39, 40, 41, 79, 80, 81}) {
      SCOPED_TRACE(std::to_string(cols) + " x " + std::to_string(rows));
      for (TermGlyphs glyphs : {TermGlyphs::unicode, TermGlyphs::ascii}) {
        TermScreen out = screen(rows, cols);
        TermPicture p = term_compose_graphics(run, glyphs, NO_FACTS, out);
        EXPECT_LE(p.top + p.rows, rows);
        EXPECT_LE(p.left + p.cols, cols);
        term_compose_text(menu, glyphs, NO_FACTS, out);
        ASSERT_EQ(out.cells.size(), size_t(rows * cols));
        if (rows < 25 || cols < 80) {
          EXPECT_EQ(out.at(rows - 1, 0).glyph, U'T'); // "TESSORA needs ..."
        }
      }
    }
}

TEST(TermCompose, FallbacksShowWhatTheTerminalCan) {
  struct Case {
    TermGlyphs glyphs;
    TermPictureStyle style;
    const char* notice;
  };
  const Case cases[] = {
      {TermGlyphs::unicode, TermPictureStyle::braille,
       "Reduced: full resolution at 160 x 50"},
      {TermGlyphs::no_braille, TermPictureStyle::half_blocks,
       "No braille on the Linux console  |  Reduced: full resolution at 320 x 100"},
      {TermGlyphs::ascii, TermPictureStyle::solid,
       "ASCII only: the locale is not UTF-8  |  Reduced: full resolution at 320 x 100"},
  };
  TermGraphicsScreen run = run_screen_like();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.notice);
    TermScreen out = screen(26, 120);
    TermPicture p = term_compose_graphics(run, k.glyphs, NO_FACTS, out);
    EXPECT_EQ(p.style, k.style);
    EXPECT_EQ(p.rows, 25);
    EXPECT_EQ(p.cols, 80);
    EXPECT_EQ(p.left, 20);
    EXPECT_EQ(row_text(out, 25, 0).substr(row_text(out, 25).find_first_not_of(' ')),
              k.notice);
    EXPECT_EQ(row_text(out, 0, 20 + 66).substr(0, 6), "Time:-");
    for (Glider g : GLIDER)
      EXPECT_EQ(shown_pixel(out, p, g.x, g.y), LIVE);
    if (k.glyphs == TermGlyphs::ascii) {
      for (const TermCell& cell : out.cells)
        EXPECT_LT(cell.glyph, 0x80u);
    }
  }
}

} // namespace
