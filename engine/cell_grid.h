// The engine's own view of the grid: the cell bytes and the operations of
// grid.h on a cell already located by its byte offset. The phases work here
// so that the per-cell work of a generation is inline and checks each
// position once; the operations of grid.h are these same functions behind a
// test that the position lies in the grid.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/chromosome.h"
#include "engine/frame_write.h"
#include "engine/grid.h"
#include "engine/grid_view.h"
#include "engine/lists.h"

namespace grid_detail {

inline uint8_t cells[GRID_CELLS]{};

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
  return static_cast<uint8_t>(alive_at(up, left) * NEIGHBOUR_NW | alive_at(up, col) * NEIGHBOUR_N |
                              alive_at(up, right) * NEIGHBOUR_NE | alive_at(row, right) * NEIGHBOUR_E |
                              alive_at(down, right) * NEIGHBOUR_SE | alive_at(down, col) * NEIGHBOUR_S |
                              alive_at(down, left) * NEIGHBOUR_SW | alive_at(row, left) * NEIGHBOUR_W);
}

// An interior cell: all eight neighbours lie in the grid. Each row of the
// block is one 32-bit load; a multiply gathers the three CELL_ALIVE bits,
// eight bits apart, into adjacent index bits (the partial products land on
// distinct bits, so nothing carries into them). The lower row is loaded from
// one byte further left so that no load reaches past the last cell.
static_assert(std::endian::native == std::endian::little, "row loads read the left cell first");
static_assert(NEIGHBOUR_NW == 0x80 && NEIGHBOUR_N == 0x40 && NEIGHBOUR_NE == 0x20 && NEIGHBOUR_E == 0x10 &&
                  NEIGHBOUR_SE == 8 && NEIGHBOUR_S == 4 && NEIGHBOUR_SW == 2 && NEIGHBOUR_W == 1,
              "the masks and shifts below gather each neighbour at its weight");
inline uint8_t interior_neighbourhood(int cell) {
  const uint8_t* c = cells + cell;
  uint32_t up, middle, down;
  std::memcpy(&up, c - GRID_COLS - 1, 4);   // NW, N, NE, -
  std::memcpy(&middle, c - 1, 4);           // W, self, E, -
  std::memcpy(&down, c + GRID_COLS - 2, 4); // -, SW, S, SE
  up &= 0x010101;
  middle &= 0x010001;
  down &= 0x01010100;
  // NW, N, NE to bits 18, 17, 16, then to 128, 64, 32; SW, S, SE to bits
  // 22, 23, 24, then to 2, 4, 8; E from bit 16 to 16, W stays at 1.
  return static_cast<uint8_t>(((up * 0x40201u) >> 11 & 0xE0) | ((down * 0x4081u) >> 21 & 0x0E) |
                              (middle >> 12 & 0x10) | (middle & 1));
}

inline void schedule(int cell, int16_t row, int16_t col, uint8_t mask) {
  if (list_append_update(row, col))
    modify(cell, mask);
}

// The cell is marked queued only once the list took it, so a refused append
// cannot leave a cell marked but never evaluated.
inline void enqueue(int cell, int16_t row, int16_t col) {
  if (!has(cell, CELL_QUEUED) && list_append_candidate(row, col))
    modify(cell, CELL_QUEUED);
}

inline void show(int16_t row, int16_t col, bool alive) {
  frame_write(view_cell_offset(row, col), alive ? COLOUR_DRAWN_LIVE : COLOUR_HAS_LIVED);
}

} // namespace grid_detail
