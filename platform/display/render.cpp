/*
 * Paints the emulated display into a buffer of 0xRRGGBB values. The full-screen call is the area
 * call with the whole picture as its rectangle, and the area call picks the text or the graphics
 * painter by the console mode at that moment. Both painters first widen the rectangle to whole
 * glyph cells or doubled frame pixels, so a unit that is touched at all is redrawn completely.
 */
#include "platform/display/render.h"

#include "platform/console.h"
#include "platform/display/palette.h"
#include "platform/frame.h"

#include <algorithm>

namespace {

constexpr int GLYPH_WIDTH = 8;
constexpr int GLYPH_HEIGHT = 16;
constexpr int CURSOR_FIRST_ROW = 14; // the underline of the PC's text cursor

// The half-open range of units of `size` pixels that [first, first + length)
// touches, within [0, count).
struct Span {
  int begin, end;
};
// The begin rounds down and the end rounds up: first 5, length 10, size 8 gives units 0 and 1.
// Negative positions become 0 before the division, and a rectangle wholly outside the picture
// gives an empty range.
Span units_touched(int first, int length, int size, int count) {
  const int begin = std::max(first, 0) / size;
  const int end = (std::max(first + length, 0) + size - 1) / size;
  return {std::min(begin, count), std::min(end, count)};
}

void render_text(uint32_t* pixels, bool cursor_on, PixelRect area) {
  const bool show_cursor = cursor_on && console_cursor_visible();
  const Span rows = units_touched(area.y, area.height, GLYPH_HEIGHT, CONSOLE_LINES);
  const Span columns = units_touched(area.x, area.width, GLYPH_WIDTH, CONSOLE_TEXT_COLUMNS);
  for (int row = rows.begin; row < rows.end; ++row) {
    for (int column = columns.begin; column < columns.end; ++column) {
      const ConsoleCell cell = console_cell(row, column);
      const uint8_t* glyph = text_glyph(cell.ch);
      const uint32_t fg = TEXT_COLOURS[cell.attr & 15];
      const uint32_t bg = TEXT_COLOURS[(cell.attr >> 4) & 7]; // bit 7 blinks: not shown
      const bool cursor_here = show_cursor && row == console_cursor_row() &&
                               column == console_cursor_column();
      uint32_t* cell_pixels = pixels + row * GLYPH_HEIGHT * SCREEN_WIDTH + column * GLYPH_WIDTH;
      for (int y = 0; y < GLYPH_HEIGHT; ++y) {
        // Under the cursor the last two glyph rows become solid foreground, hiding what the glyph
        // has there.
        const uint8_t bits = cursor_here && y >= CURSOR_FIRST_ROW ? 0xFF : glyph[y];
        uint32_t* line = cell_pixels + y * SCREEN_WIDTH;
        for (int x = 0; x < GLYPH_WIDTH; ++x)
          line[x] = (bits & (0x80 >> x)) ? fg : bg;
      }
    }
  }
}

void render_graphics(uint32_t* pixels, PixelRect area) {
  const uint32_t* palette = vga_default_palette();
  const uint8_t* frame = frame_bytes();
  const Span rows = units_touched(area.y, area.height, 2, FRAME_HEIGHT);
  const Span columns = units_touched(area.x, area.width, 2, FRAME_WIDTH);
  for (int y = rows.begin; y < rows.end; ++y) {
    uint32_t* line = pixels + 2 * y * SCREEN_WIDTH;
    for (int x = columns.begin; x < columns.end; ++x)
      line[2 * x] = line[2 * x + 1] = palette[frame[y * FRAME_WIDTH + x]];
    for (int x = 2 * columns.begin; x < 2 * columns.end; ++x)
      line[SCREEN_WIDTH + x] = line[x];
  }
}

} // namespace

void render_screen(uint32_t* pixels, bool cursor_on) {
  render_screen_area(pixels, cursor_on, {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT});
}

void render_screen_area(uint32_t* pixels, bool cursor_on, PixelRect area) {
  if (console_mode() == VIDEO_MODE_GRAPHICS)
    render_graphics(pixels, area);
  else
    render_text(pixels, cursor_on, area);
}
