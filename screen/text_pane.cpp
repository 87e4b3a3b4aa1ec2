/*
 * Passes one waiting key, or else one pointer event, to the Pane base, which moves the highlight
 * and redraws; a click highlights a line but does not choose it.
 */
#include "screen/text_pane.h"

#include "screen/keys.h"
#include "screen/pointer.h"

TextPane::TextPane(ItemArray& items, int16_t count, int16_t rows, int16_t top, int16_t left, int16_t width)
    : Pane(items, count, rows, top, left, width) {}

void TextPane::reset() {
  current_ = 0;
  redraw();
}

int16_t TextPane::handle_key(int16_t& key) {
  key = static_cast<int8_t>(read_key());
  if (key == 0) {
    const std::optional<MouseEvent> event = pointer_read();
    if (event) key = follow_pointer(*event, false);
    return current_;
  }
  navigate(key);
  return current_;
}
