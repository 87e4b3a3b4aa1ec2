// A framed list of names with a highlighted current name, moved by Up, Down,
// Page Up, Page Down and by typing the beginning of a name.
#pragma once

#include <cstdint>

#include "screen/items.h"
#include "screen/pane.h"

constexpr int PREFIX_MAX = 19;

class ListPane : public Pane {
public:
  // Numbers the items 0 .. count - 1, so the array must hold its final items
  // in their final order by now.
  ListPane(SortedItemArray& items, int16_t count, int16_t rows, int16_t top, int16_t left, int16_t width);

  // Paints the box area red, draws the box unfocused and the items.
  void show();
  // Waits for one key, acts on it, reports it in key and returns current.
  // The pointer acts as the pane's follow_pointer says, reported as it
  // says.
  int16_t handle_key(int16_t& key);

  const char* prefix() const { return prefix_; }

private:
  void type_ahead(char ch);
  void forget_prefix();

  SortedItemArray& sorted_items_;
  char prefix_[PREFIX_MAX + 1] = {};
  int prefix_length_ = 0;
};
