/*
 * Turns the program's 0-based, row-first positions and packed colour bytes into calls on the
 * platform console, which takes the column first and counts from 1.
 */
#include "screen/console_ops.h"

#include <algorithm>
#include <cstring>

#include "platform/console.h"
#include "screen/keys.h"

namespace {
// White on the menu's red.
constexpr uint8_t REFUSAL_ATTR = 0x4F;
constexpr int16_t REFUSAL_ROW = 20;
constexpr int16_t REFUSAL_COL = 24;
} // namespace

void screen_goto(int16_t row, int16_t col) { console_goto(col + 1, row + 1); }

void screen_print_attr(const char* text, uint8_t attr) {
  console_text_colour(attr & 15);
  // 0x4F splits into foreground 15 and background 4.
  console_background((attr & 0xF0) / 16);
  console_print(text);
}

void screen_refuse(const char* text) {
  // Positions count from the current window, so the whole screen has to be selected before the row
  // and column are used.
  console_window(1, 1, CONSOLE_TEXT_COLUMNS, CONSOLE_LINES);
  const auto room = static_cast<std::size_t>(CONSOLE_TEXT_COLUMNS - REFUSAL_COL);
  const std::size_t length = std::strlen(text);
  // The min keeps the column from going below 0 for a text wider than the screen.
  const int16_t col = length <= room ? REFUSAL_COL
                                     : static_cast<int16_t>(CONSOLE_TEXT_COLUMNS - std::min<std::size_t>(length, CONSOLE_TEXT_COLUMNS));
  screen_goto(REFUSAL_ROW, col);
  screen_print_attr(text, REFUSAL_ATTR);
  while (read_key() == 0) {
  }
}

void screen_clear() {
  console_background(TEXT_BLUE);
  console_clear();
}

void screen_set_mode(int16_t mode) { console_set_mode(mode); }

void screen_print_texts(std::span<const ScreenText> texts, int16_t col) {
  for (const ScreenText& text : texts) {
    screen_goto(text.row, col);
    console_print(text.text);
  }
}
