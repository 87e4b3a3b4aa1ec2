#include "platform/display/render.h"

#include "platform/console.h"
#include "platform/display/palette.h"
#include "platform/frame.h"

namespace {

constexpr int GLYPH_WIDTH = 8;
constexpr int GLYPH_HEIGHT = 16;
constexpr int CURSOR_FIRST_ROW = 14; // the underline of the PC's text cursor

void render_text(uint32_t* pixels, bool cursor_on) {
  const bool show_cursor = cursor_on && console_cursor_visible();
  for (int row = 0; row < CONSOLE_LINES; ++row) {
    for (int column = 0; column < CONSOLE_TEXT_COLUMNS; ++column) {
      const ConsoleCell cell = console_cell(row, column);
      const uint8_t* glyph = text_glyph(cell.ch);
      const uint32_t fg = TEXT_COLOURS[cell.attr & 15];
      const uint32_t bg = TEXT_COLOURS[(cell.attr >> 4) & 7]; // bit 7 blinks: not shown
      const bool cursor_here = show_cursor && row == console_cursor_row() &&
                               column == console_cursor_column();
      uint32_t* cell_pixels = pixels + row * GLYPH_HEIGHT * SCREEN_WIDTH + column * GLYPH_WIDTH;
      for (int y = 0; y < GLYPH_HEIGHT; ++y) {
        const uint8_t bits = cursor_here && y >= CURSOR_FIRST_ROW ? 0xFF : glyph[y];
        uint32_t* line = cell_pixels + y * SCREEN_WIDTH;
        for (int x = 0; x < GLYPH_WIDTH; ++x)
          line[x] = (bits & (0x80 >> x)) ? fg : bg;
      }
    }
  }
}

void render_graphics(uint32_t* pixels) {
  const uint32_t* palette = vga_default_palette();
  const uint8_t* frame = frame_bytes();
  for (int y = 0; y < FRAME_HEIGHT; ++y) {
    uint32_t* line = pixels + 2 * y * SCREEN_WIDTH;
    for (int x = 0; x < FRAME_WIDTH; ++x)
      line[2 * x] = line[2 * x + 1] = palette[frame[y * FRAME_WIDTH + x]];
    for (int x = 0; x < SCREEN_WIDTH; ++x)
      line[SCREEN_WIDTH + x] = line[x];
  }
}

} // namespace

void render_screen(uint32_t* pixels, bool cursor_on) {
  if (console_mode() == VIDEO_MODE_GRAPHICS)
    render_graphics(pixels);
  else
    render_text(pixels, cursor_on);
}
