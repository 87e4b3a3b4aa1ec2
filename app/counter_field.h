// A number field of the run screen that redraws only the glyphs whose
// character changed since it last drew: a generation of a small pattern
// costs less than drawing all the glyphs of both counters again. The
// screen ends as a print of the whole text would leave it: the same
// glyphs, colours and cursor position.
#pragma once

#include <cstdint>

constexpr int16_t COUNTER_WIDTH = 5;

class CounterField {
public:
  CounterField(int16_t row, int16_t col) : row_(row), col_(col) { forget(); }

  // The screen under the field was drawn afresh: the next show draws every
  // glyph.
  void forget();
  // `text` has COUNTER_WIDTH characters.
  void show(const char* text, uint8_t attr);

private:
  int16_t row_, col_;
  char shown_[COUNTER_WIDTH];
};
