// What a window shows of the emulated display, as a pure function of its
// state: 640 x 400 pixels. Mode 3 is drawn with 8 x 16 glyphs in the 16 text
// colours, mode 19 is the frame doubled through the default palette.
#pragma once

#include <cstdint>

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 400;

// pixels: SCREEN_WIDTH * SCREEN_HEIGHT values 0xRRGGBB, row by row.
// cursor_on: the blink phase in which a visible text cursor is drawn.
void render_screen(uint32_t* pixels, bool cursor_on);

// A rectangle of pixels: of the picture, or of a window showing it.
struct PixelRect {
  int x, y, width, height;
  bool operator==(const PixelRect&) const = default;
};

// The same as render_screen, but only for the glyph cells (mode 3) or frame
// pixels (mode 19) that the rectangle of the picture touches; the other
// pixels keep their values. A small change is then redrawn at little cost.
void render_screen_area(uint32_t* pixels, bool cursor_on, PixelRect area);

// The 8 x 16 glyph of a code page 437 byte; bit 7 of a row is leftmost.
const uint8_t* text_glyph(uint8_t ch);
