#include "screen/console_ops.h"

namespace {
constexpr int BLUE = 1;
}

void screen_goto(int16_t row, int16_t col) { console_goto(col + 1, row + 1); }

void screen_print_attr(const char* text, uint8_t attr) {
  console_text_colour(attr & 15);
  console_background((attr & 0xF0) / 16);
  console_print(text);
}

void screen_clear() {
  console_background(BLUE);
  console_clear();
}

void screen_set_mode(int16_t mode) { console_set_mode(mode); }

void screen_print_texts(std::span<const ScreenText> texts, int16_t col) {
  for (const ScreenText& text : texts) {
    screen_goto(text.row, col);
    console_print(text.text);
  }
}
