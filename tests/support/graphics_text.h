// Reads text printed on the graphics screen back from a picture of it, for
// end-to-end tests that see only what a front end shows: each 8 x 8 cell of
// the 40 x 25 text grid is matched against the font's printable characters.
#pragma once

#include <string>

#include "platform/display/font8x8.h"

// lit(x, y): whether frame pixel (x, y) shows a set glyph bit. A cell that
// matches no character reads as '?'.
template <class Lit>
std::string read_graphics_text(const Lit& lit, int row, int column, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    uint8_t rows[8];
    for (int y = 0; y < 8; ++y) {
      rows[y] = 0;
      for (int x = 0; x < 8; ++x)
        if (lit((column + i) * 8 + x, row * 8 + y))
          rows[y] |= static_cast<uint8_t>(0x80 >> x);
    }
    char found = '?';
    for (int ch = ' '; ch <= '~' && found == '?'; ++ch) {
      const uint8_t* glyph = font8x8_glyph(static_cast<uint8_t>(ch));
      bool same = true;
      for (int y = 0; y < 8 && same; ++y)
        same = glyph[y] == rows[y];
      if (same)
        found = static_cast<char>(ch);
    }
    text += found;
  }
  return text;
}
