// Labels in the pictures the explorer writes, in the 8 x 8 font of the
// graphics screen.
#pragma once

#include <cstdint>
#include <string_view>

// Draws `text` into a picture of `width` one-byte pixels a row, its top-left
// at (x, y): each glyph's set pixels take `colour`, the others keep theirs.
// Characters that would pass the right edge are left out; the rows y to
// y + 7 must be in the picture.
void picture_text(uint8_t* pixels, int width, int x, int y, std::string_view text, uint8_t colour);
