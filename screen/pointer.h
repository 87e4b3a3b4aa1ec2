// The mouse as the program's screens read it. A screen that reads it begins
// with pointer_begin, so that nothing done before it (a click that chose
// the menu entry leading here, the second press of that click's double
// click) acts on it; then it reads, after each keyboard poll that found no
// key, what the pointer did.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/mouse.h"

void pointer_begin();
// The next event for this screen, or none; never waits. A press that is the
// second of a double click whose first this screen did not see reads as
// nothing.
std::optional<MouseEvent> pointer_read();
// The event pointer_read returned last.
const MouseEvent& pointer_last_read();

// A left press: the click that chooses.
bool pointer_is_click(const MouseEvent& event);

// 0-based, of the whole screen.
struct TextPosition {
  int16_t row, column;
};
// The text cell under the pointer in the current mode: 80 x 25 cells of 8 x
// 16 pixels in mode 3, 40 x 25 of 16 x 16 in mode 19.
TextPosition pointer_text_cell(const MouseEvent& event);
// Whether the pointer lies on the text printed at (row, column) of the whole
// screen, `length` characters long.
bool pointer_on_text(const MouseEvent& event, int16_t row, int16_t column, int length);

// The mode 19 frame pixel under the pointer: 2 x 2 picture pixels each.
struct FramePoint {
  int16_t x, y;
};
FramePoint pointer_frame_point(const MouseEvent& event);
