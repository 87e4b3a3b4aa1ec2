// Runs pieces of the program on the headless backend with a key script, and
// reads back what the pattern editor left in the grid, the update list and
// the display.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/grid.h"
#include "engine/lists.h"
#include "platform/front/backend.h"
#include "platform/console.h"
#include "platform/frame.h"
#include "platform/headless/headless_backend.h"
#include "screen/view.h"
#include "tests/support/headless_run.h"
#include "tests/support/screen_text.h"

constexpr int KEYS_EXHAUSTED = HEADLESS_KEYS_EXHAUSTED;

struct Cell {
  int16_t row, col;
  bool operator==(const Cell&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Cell& cell) {
  return out << '(' << cell.row << ", " << cell.col << ')';
}

// The token repeated, each followed by a blank.
inline std::string repeat(const std::string& token, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += token + " ";
  return keys;
}

// The program's exit status: 0 when the entry returns, KEYS_EXHAUSTED when
// it waited for a key after the last one.
inline int run_with_keys(void (*entry)(), const std::string& keys) { return run_headless(entry, keys); }

// The update list's entries from its start to its index (it is still being
// filled), read through the list operations; the list is left closed.
inline std::vector<Cell> update_list_entries() {
  list_set_list_end(UPDATE_LIST);
  list_reset_list_index(UPDATE_LIST);
  std::vector<Cell> entries;
  while (list_index(UPDATE_LIST) != list_end(UPDATE_LIST)) {
    Cell cell{};
    list_next_update(cell.row, cell.col);
    entries.push_back(cell);
  }
  return entries;
}

inline std::vector<Cell> live_cells() {
  std::vector<Cell> cells;
  for (int16_t row = 0; row < GRID_ROWS; ++row)
    for (int16_t col = 0; col < GRID_COLS; ++col)
      if (grid_is_alive(row, col) == 1) cells.push_back({row, col});
  return cells;
}

// The colour of a cell's pixel in the current view.
inline unsigned cell_colour(int16_t row, int16_t col) { return frame_load(view_cell_offset(row, col)); }

inline unsigned pixel(int x, int y) { return frame_load(static_cast<uint16_t>(y * FRAME_WIDTH + x)); }

