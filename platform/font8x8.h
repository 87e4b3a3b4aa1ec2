// The 8 x 8 font of text printed in the graphics mode.
#pragma once

#include <cstdint>

// Eight rows, top first; bit 7 of a row is its leftmost pixel.
const uint8_t* font8x8_glyph(uint8_t ch);
