/*
 * Stamps font glyphs into a picture, eight pixels a character.
 */
#include "explore/picture_text.h"

#include "platform/display/font8x8.h"

void picture_text(uint8_t* pixels, int width, int x, int y, std::string_view text, uint8_t colour) {
  // The right edge of each glyph is tested: at x 0 and width 20 two characters fit, as a third
  // would end at 24.
  for (std::size_t i = 0; i < text.size() && x + 8 * static_cast<int>(i + 1) <= width; ++i) {
    const uint8_t* glyph = font8x8_glyph(static_cast<uint8_t>(text[i]));
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        if (glyph[r] & (0x80 >> c))
          pixels[(y + r) * width + x + static_cast<int>(i) * 8 + c] = colour;
  }
}
