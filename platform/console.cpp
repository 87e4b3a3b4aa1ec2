#include "platform/console.h"

#include <array>
#include <cstring>

#include "platform/display/font8x8.h"
#include "platform/frame.h"
#include "platform/keyboard.h"

namespace {

constexpr ConsoleCell TEXT_BLANK{' ', CONSOLE_START_ATTRIBUTE};
constexpr ConsoleCell SHADOW_BLANK{' ', 0};
// Text the formatted print puts into the frame ignores the attribute.
constexpr uint8_t TELETYPE_GRAPHICS_COLOUR = 7;

template <int COLUMNS> using CellPage = std::array<std::array<ConsoleCell, COLUMNS>, CONSOLE_LINES>;

template <int COLUMNS> constexpr CellPage<COLUMNS> filled(ConsoleCell cell) {
  CellPage<COLUMNS> page{};
  for (auto& line : page)
    line.fill(cell);
  return page;
}

// 0-based, inclusive rectangle of the screen.
struct Area {
  int top, left, bottom, right;
};

int mode = VIDEO_MODE_TEXT;
CellPage<CONSOLE_TEXT_COLUMNS> text = filled<CONSOLE_TEXT_COLUMNS>(TEXT_BLANK);
CellPage<CONSOLE_GRAPHICS_COLUMNS> shadow = filled<CONSOLE_GRAPHICS_COLUMNS>(SHADOW_BLANK);
ConsoleWindow window{1, 1, CONSOLE_TEXT_COLUMNS, CONSOLE_LINES};
int cursor_row;
int cursor_column;
bool cursor_shown = true;
uint8_t attribute = CONSOLE_START_ATTRIBUTE;
int pending_scan = -1; // the scan code the next getch returns, or -1

Area window_area() { return {window.top - 1, window.left - 1, window.bottom - 1, window.right - 1}; }

Area screen_area() { return {0, 0, CONSOLE_LINES - 1, console_columns() - 1}; }

void whole_screen_window() {
  window = {1, 1, console_columns(), CONSOLE_LINES};
  cursor_row = 0;
  cursor_column = 0;
}

// The cell store of the mode in force: the text buffer, or the shadow of the
// glyphs drawn into the frame.
ConsoleCell& cell_at(int row, int column) {
  return mode == VIDEO_MODE_TEXT ? text[row][column] : shadow[row][column];
}

uint8_t* cell_pixels(int row, int column) {
  return pc_state::frame + row * GLYPH_SIZE * FRAME_WIDTH + column * GLYPH_SIZE;
}

// Each glyph row's eight pixels as bytes, 0xFF where its bit (the leftmost
// pixel the highest) is set: a row is drawn with one mask, not bit by bit.
using PixelRow = std::array<uint8_t, GLYPH_SIZE>;
constexpr std::array<PixelRow, 256> PIXEL_MASKS = [] {
  std::array<PixelRow, 256> masks{};
  for (int bits = 0; bits < 256; ++bits)
    for (int x = 0; x < GLYPH_SIZE; ++x)
      masks[bits][x] = (bits & (0x80 >> x)) ? 0xFF : 0;
  return masks;
}();

void put_glyph(int row, int column, uint8_t ch, uint8_t attr) {
  cell_at(row, column) = {ch, attr};
  if (mode == VIDEO_MODE_TEXT)
    return;
  // Every pixel of the cell is written, so a glyph fully replaces the one
  // under it (a counter printed over itself stays readable).
  static_assert(GLYPH_SIZE == sizeof(uint64_t));
  const uint8_t* glyph = font8x8_glyph(ch);
  const uint64_t colour = attr * 0x0101010101010101u;
  uint8_t* pixels = cell_pixels(row, column);
  for (int y = 0; y < GLYPH_SIZE; ++y, pixels += FRAME_WIDTH) {
    uint64_t mask;
    std::memcpy(&mask, PIXEL_MASKS[glyph[y]].data(), sizeof mask);
    mask &= colour;
    std::memcpy(pixels, &mask, sizeof mask);
  }
}

void blank(Area area, uint8_t attr) {
  ConsoleCell cell = mode == VIDEO_MODE_TEXT ? ConsoleCell{' ', attr} : SHADOW_BLANK;
  for (int row = area.top; row <= area.bottom; ++row) {
    for (int column = area.left; column <= area.right; ++column)
      cell_at(row, column) = cell;
    if (mode == VIDEO_MODE_GRAPHICS) {
      int width = (area.right - area.left + 1) * GLYPH_SIZE;
      for (int y = 0; y < GLYPH_SIZE; ++y)
        std::memset(cell_pixels(row, area.left) + y * FRAME_WIDTH, 0, width);
    }
  }
}

void scroll_up(Area area, uint8_t attr) {
  for (int row = area.top; row < area.bottom; ++row) {
    for (int column = area.left; column <= area.right; ++column)
      cell_at(row, column) = cell_at(row + 1, column);
    if (mode == VIDEO_MODE_GRAPHICS) {
      int width = (area.right - area.left + 1) * GLYPH_SIZE;
      for (int y = 0; y < GLYPH_SIZE; ++y)
        std::memcpy(cell_pixels(row, area.left) + y * FRAME_WIDTH,
                    cell_pixels(row + 1, area.left) + y * FRAME_WIDTH, width);
    }
  }
  blank({area.bottom, area.left, area.bottom, area.right}, attr);
}

// To the start of the area's next line, scrolling the area when the cursor
// leaves its last line. The cursor may stand outside the area (the teletype
// moves it over the whole screen); it still lands inside the screen.
void next_line(Area area, uint8_t blank_attr) {
  cursor_column = area.left;
  if (++cursor_row > area.bottom) {
    scroll_up(area, blank_attr);
    cursor_row = area.bottom;
  }
}

void advance(Area area, uint8_t blank_attr) {
  if (++cursor_column > area.right)
    next_line(area, blank_attr);
}

} // namespace

void console_window(int left, int top, int right, int bottom) {
  if (left < 1 || left > right || right > console_columns() || top < 1 || top > bottom ||
      bottom > CONSOLE_LINES)
    return;
  window = {left, top, right, bottom};
  cursor_row = top - 1;
  cursor_column = left - 1;
  display_touch();
}

void console_goto(int column, int row) {
  if (column < 1 || column > window.right - window.left + 1 || row < 1 ||
      row > window.bottom - window.top + 1)
    return;
  cursor_row = window.top - 1 + row - 1;
  cursor_column = window.left - 1 + column - 1;
  display_touch();
}

void console_text_colour(int c) { attribute = (attribute & 0x70) | (c & 0x8F); }

void console_background(int c) { attribute = (attribute & 0x8F) | ((c * 16) & 0x70); }

void console_print(const char* s) {
  for (; *s; ++s) {
    put_glyph(cursor_row, cursor_column, static_cast<uint8_t>(*s), attribute);
    advance(window_area(), attribute);
  }
  display_touch();
}

void console_clear() {
  blank(window_area(), attribute);
  cursor_row = window.top - 1;
  cursor_column = window.left - 1;
  display_touch();
}

void console_set_mode(int new_mode) {
  if (new_mode != VIDEO_MODE_TEXT && new_mode != VIDEO_MODE_GRAPHICS)
    return;
  if (new_mode != mode) {
    mode = new_mode;
    if (mode == VIDEO_MODE_TEXT)
      text = filled<CONSOLE_TEXT_COLUMNS>(TEXT_BLANK);
    else
      frame_clear();
    shadow = filled<CONSOLE_GRAPHICS_COLUMNS>(SHADOW_BLANK);
  }
  // Setting a mode resets the cursor shape, as the BIOS does: a cursor that
  // a pane hid comes back on the next menu and on the rule-name prompt.
  cursor_shown = true;
  whole_screen_window();
  attribute = CONSOLE_START_ATTRIBUTE;
  display_touch();
}

int console_getch() {
  if (pending_scan >= 0) {
    int scan = pending_scan;
    pending_scan = -1;
    return scan;
  }
  Keystroke key = keyboard_read();
  if (key.ch != 0)
    return key.ch;
  pending_scan = key.scan;
  return 0;
}

void console_hide_cursor() {
  cursor_shown = false;
  display_touch();
}

int console_mode() { return mode; }

int console_columns() {
  return mode == VIDEO_MODE_TEXT ? CONSOLE_TEXT_COLUMNS : CONSOLE_GRAPHICS_COLUMNS;
}

ConsoleCell console_cell(int row, int column) {
  if (row < 0 || row >= CONSOLE_LINES || column < 0 || column >= console_columns())
    return SHADOW_BLANK;
  return cell_at(row, column);
}

int console_cursor_row() { return cursor_row; }

int console_cursor_column() { return cursor_column; }

bool console_cursor_visible() { return cursor_shown; }

uint8_t console_attribute() { return attribute; }

ConsoleWindow console_current_window() { return window; }

void console_teletype(const char* s, int length) {
  Area screen = screen_area();
  for (int i = 0; i < length; ++i) {
    uint8_t ch = static_cast<uint8_t>(s[i]);
    switch (ch) {
    case '\n':
      next_line(screen, CONSOLE_START_ATTRIBUTE);
      break;
    case '\r':
      cursor_column = 0;
      break;
    case '\b':
      if (cursor_column > 0)
        --cursor_column;
      break;
    case '\a':
      break;
    default: {
      uint8_t attr = mode == VIDEO_MODE_TEXT ? text[cursor_row][cursor_column].attr
                                             : TELETYPE_GRAPHICS_COLOUR;
      put_glyph(cursor_row, cursor_column, ch, attr);
      advance(screen, CONSOLE_START_ATTRIBUTE);
    }
    }
  }
  display_touch();
}

void console_reset() {
  mode = VIDEO_MODE_TEXT;
  text = filled<CONSOLE_TEXT_COLUMNS>(TEXT_BLANK);
  shadow = filled<CONSOLE_GRAPHICS_COLUMNS>(SHADOW_BLANK);
  whole_screen_window();
  cursor_shown = true;
  attribute = CONSOLE_START_ATTRIBUTE;
  pending_scan = -1;
  frame_clear();
}
