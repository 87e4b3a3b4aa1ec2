/*
 * Filters mouse events for the screen now reading them and converts their pixel positions to text
 * cells or frame pixels. pointer_begin empties the queue and clears pressed_since_begin;
 * pointer_read then passes events on and keeps a copy of the latest in last_read.
 */
#include "screen/pointer.h"

#include "platform/console.h"

namespace {

constexpr int TEXT_CELL_WIDTH = MOUSE_WIDTH / CONSOLE_TEXT_COLUMNS;
constexpr int GRAPHICS_CELL_WIDTH = MOUSE_WIDTH / CONSOLE_GRAPHICS_COLUMNS;
constexpr int CELL_HEIGHT = MOUSE_HEIGHT / CONSOLE_LINES;
constexpr int PIXELS_PER_FRAME_PIXEL = 2;

bool pressed_since_begin;
MouseEvent last_read;

} // namespace

void pointer_begin() {
  while (mouse_read()) {
  }
  pressed_since_begin = false;
}

std::optional<MouseEvent> pointer_read() {
  while (const std::optional<MouseEvent> event = mouse_read()) {
    if (event->action == MouseAction::PRESS) {
      // A repeat press whose first press came before pointer_begin is dropped with the flag still
      // false, so further repeats are dropped too until a single press arrives.
      if (event->clicks > 1 && !pressed_since_begin)
        continue;
      pressed_since_begin = true;
    }
    last_read = *event;
    return event;
  }
  return std::nullopt;
}

const MouseEvent& pointer_last_read() { return last_read; }

bool pointer_is_click(const MouseEvent& event) {
  return event.action == MouseAction::PRESS && event.button == MOUSE_LEFT;
}

TextPosition pointer_text_cell(const MouseEvent& event) {
  // At x = 100 the column is 100 / 8 = 12 in text mode but 100 / 16 = 6 in graphics mode.
  const int width = console_mode() == VIDEO_MODE_GRAPHICS ? GRAPHICS_CELL_WIDTH : TEXT_CELL_WIDTH;
  return {static_cast<int16_t>(event.y / CELL_HEIGHT), static_cast<int16_t>(event.x / width)};
}

bool pointer_on_text(const MouseEvent& event, int16_t row, int16_t column, int length) {
  const TextPosition cell = pointer_text_cell(event);
  return cell.row == row && cell.column >= column && cell.column < column + length;
}

FramePoint pointer_frame_point(const MouseEvent& event) {
  return {static_cast<int16_t>(event.x / PIXELS_PER_FRAME_PIXEL),
          static_cast<int16_t>(event.y / PIXELS_PER_FRAME_PIXEL)};
}
