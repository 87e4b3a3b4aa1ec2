/*
 * Compares each character with the one last drawn in its column and prints only those that differ,
 * so "   41" after "   40" costs one glyph.
 */
#include "app/counter_field.h"

#include <cstring>

#include "platform/console.h"
#include "screen/console_ops.h"

// No text holds a zero byte.
void CounterField::forget() { std::memset(shown_, 0, sizeof shown_); }

void CounterField::show(const char* text, uint8_t attr) {
  screen_print_attr("", attr);
  for (int16_t i = 0; i < COUNTER_WIDTH; ++i) {
    if (text[i] == shown_[i])
      continue;
    const char glyph[2] = {text[i], '\0'};
    screen_goto(row_, static_cast<int16_t>(col_ + i));
    console_print(glyph);
    shown_[i] = text[i];
  }
  // Skipped glyphs leave the cursor elsewhere, so it is placed even when nothing was drawn.
  screen_goto(row_, static_cast<int16_t>(col_ + COUNTER_WIDTH));
}
