// The 8 x 8 font of text printed in the graphics mode.
#pragma once

#include <cstdint>

// A glyph's width and height in pixels: text cell (row, column) of the
// 40 x 25 grid covers the frame's pixels from (8 * column, 8 * row).
constexpr int GLYPH_SIZE = 8;

// Eight rows, top first; bit 7 of a row is its leftmost pixel.
const uint8_t* font8x8_glyph(uint8_t ch);
