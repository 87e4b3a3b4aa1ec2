// Helpers of the terminal's tests: screens, colours, and reading a picture
// back pixel by pixel from the characters that show it.
#pragma once

#include <string>

#include "platform/terminal/term_picture.h"
#include "platform/terminal/term_screen.h"

inline uint16_t text(int n) { return uint16_t(TERM_TEXT_COLOUR + n); }

inline TermScreen screen(int rows, int cols) {
  TermScreen s;
  s.reset(rows, cols);
  return s;
}

// A row's characters up to the first that is not ASCII, trailing blanks cut.
inline std::string row_text(const TermScreen& s, int row, int from = 0) {
  std::string t;
  for (int c = from; c < s.cols && s.at(row, c).glyph < 0x80; ++c)
    t += char(s.at(row, c).glyph);
  return t.substr(0, t.find_last_not_of(' ') + 1);
}

// The colour a cell shows at pixel (dx, dy) of its cell_width x
// cell_height, read the way a terminal draws the character: Unicode's
// braille dots 1-2-3-7 run down the left column, 4-5-6-8 down the right.
inline int shown_colour(const TermCell& cell, int dx, int dy, int cell_width,
                        int cell_height) {
  char32_t g = cell.glyph;
  if (g == U' ')
    return cell.bg;
  if (g == U'\u2580')
    return dy < cell_height / 2 ? cell.fg : cell.bg;
  if (g == U'\u258C')
    return dx < cell_width / 2 ? cell.fg : cell.bg;
  if (g >= U'\u2800' && g <= U'\u28FF' && cell_width == 2 && cell_height == 4) {
    static const int DOT_BIT[4][2] = {{0, 3}, {1, 4}, {2, 5}, {6, 7}};
    return (g - U'\u2800') >> DOT_BIT[dy][dx] & 1 ? cell.fg : cell.bg;
  }
  return -1; // not a picture character
}

// The colour the picture shows for source pixel (x, y) of the frame.
inline int shown_pixel(const TermScreen& out, const TermPicture& p, int x, int y) {
  int cw = term_picture_cell_width(p.style), ch = term_picture_cell_height(p.style);
  // The inverse of the reduction's i * 320 / width: the reduced pixel whose
  // range holds x.
  int width = p.cols * cw, height = p.rows * ch;
  int i = (x * width + width - 1) / 320, j = (y * height + height - 1) / 200;
  while (i * 320 / width > x)
    --i;
  while (j * 200 / height > y)
    --j;
  return shown_colour(out.at(p.top + j / ch, p.left + i / cw), i % cw, j % ch, cw, ch);
}
