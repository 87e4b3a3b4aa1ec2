// A framed, scrollable text of lines with a highlighted current line, moved
// by Up, Down, Page Up and Page Down.
#pragma once

#include <cstdint>

#include "screen/items.h"
#include "screen/pane.h"

class TextPane : public Pane {
public:
  TextPane(ItemArray& items, int16_t count, int16_t rows, int16_t top, int16_t left, int16_t width);

  // Back to the first line, scrolled to the top.
  void reset();
  // Acts on a waiting key, if any (key 0 when none), or else on the
  // pointer (reported as follow_pointer says); never waits. Returns current.
  int16_t handle_key(int16_t& key);
};
