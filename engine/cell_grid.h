// The engine's own view of the grid: the cell bytes and the operations of
// grid.h on a cell already located by its byte offset. The phases work here
// so that the per-cell work of a generation is inline and checks each
// position once; the operations of grid.h are these same functions behind a
// test that the position lies in the grid.
#pragma once

#include <cstdint>

#include "engine/grid.h"
#include "engine/lists.h"
#include "screen/frame.h"
#include "screen/view.h"

namespace grid_detail {

inline uint8_t cells[GRID_CELLS]{};

// The masks the engine applies.
constexpr uint8_t MASK_MAKE_ALIVE = CELL_ALIVE | CELL_HAS_LIVED;
constexpr uint8_t MASK_KILL = 0xFE;
constexpr uint8_t MASK_CLEAR_NEXT = 0xFD;
constexpr uint8_t MASK_UNQUEUE = 0xFB;

constexpr uint8_t COLOUR_ALIVE = 31;
constexpr uint8_t COLOUR_DEAD = 1;

inline bool contains(int16_t row, int16_t col) {
  return row >= 0 && row < GRID_ROWS && col >= 0 && col < GRID_COLS;
}

inline bool interior(int16_t row, int16_t col) {
  return row > 0 && row < GRID_ROWS - 1 && col > 0 && col < GRID_COLS - 1;
}

inline int offset(int16_t row, int16_t col) { return row * GRID_COLS + col; }

inline void modify(int cell, uint8_t mask) {
  if (mask & 0x80)
    cells[cell] &= mask;
  else
    cells[cell] |= mask;
}

inline bool has(int cell, uint8_t bit) { return (cells[cell] & bit) != 0; }

inline int alive_at(int16_t row, int16_t col) {
  return contains(row, col) && has(offset(row, col), CELL_ALIVE);
}

// Any position: neighbours outside the grid count as dead.
inline uint8_t neighbourhood(int16_t row, int16_t col) {
  const int16_t up = static_cast<int16_t>(row - 1), down = static_cast<int16_t>(row + 1);
  const int16_t left = static_cast<int16_t>(col - 1), right = static_cast<int16_t>(col + 1);
  return static_cast<uint8_t>(alive_at(up, left) << 7 | alive_at(up, col) << 6 |
                              alive_at(up, right) << 5 | alive_at(row, right) << 4 |
                              alive_at(down, right) << 3 | alive_at(down, col) << 2 |
                              alive_at(down, left) << 1 | alive_at(row, left));
}

// An interior cell: all eight neighbours lie in the grid.
inline uint8_t interior_neighbourhood(int cell) {
  const uint8_t* c = cells + cell;
  constexpr int N = -GRID_COLS, S = GRID_COLS;
  return static_cast<uint8_t>((c[N - 1] & 1) << 7 | (c[N] & 1) << 6 | (c[N + 1] & 1) << 5 |
                              (c[1] & 1) << 4 | (c[S + 1] & 1) << 3 | (c[S] & 1) << 2 |
                              (c[S - 1] & 1) << 1 | (c[-1] & 1));
}

inline void schedule(int cell, int16_t row, int16_t col, uint8_t mask) {
  if (list_append_update(row, col))
    modify(cell, mask);
}

// The evaluate phase's decision for an interior cell, whose byte (already
// out of the queued state) is given: the cell is listed when it is to live
// or is alive now, and then its CELL_NEXT becomes `to_live`; a cell neither
// alive nor to live is not listed. The same as schedule with 0x02 or 0xFD,
// with one store to the cell and no branch on the outcome.
inline void decide(int cell, int16_t row, int16_t col, uint8_t byte, bool to_live) {
  const bool alive = (byte & CELL_ALIVE) != 0;
  if (list_detail::append_if(list_detail::update_list, row, col, alive || to_live))
    byte = static_cast<uint8_t>((byte & ~(alive << 1)) | (to_live << 1));
  cells[cell] = byte;
}

// The cell is marked queued only once the list took it, so a refused append
// cannot leave a cell marked but never evaluated. A cell already queued is
// written into the free slot but not counted.
inline void enqueue(int cell, int16_t row, int16_t col) {
  if (!has(cell, CELL_QUEUED) && list_append_candidate(row, col))
    modify(cell, CELL_QUEUED);
}

// The nine cells of the block around (row, col), row by row. When the block
// may reach past the grid, the cells outside it are left out.
inline void enqueue_block(int16_t row, int16_t col, bool inside_grid) {
#pragma GCC unroll 3
  for (int dr = -1; dr <= 1; ++dr) {
#pragma GCC unroll 3
    for (int dc = -1; dc <= 1; ++dc) {
      const int16_t r = static_cast<int16_t>(row + dr), c = static_cast<int16_t>(col + dc);
      if (inside_grid || contains(r, c))
        enqueue(offset(r, c), r, c);
    }
  }
}

inline void show(int16_t row, int16_t col, bool alive) {
  frame_write(view_cell_offset(row, col), alive ? COLOUR_ALIVE : COLOUR_DEAD);
}

} // namespace grid_detail
