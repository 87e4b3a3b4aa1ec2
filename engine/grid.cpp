#include "engine/grid.h"

#include <algorithm>
#include <cstring>

#include "engine/cell_grid.h"
#include "engine/held_state.h"

using namespace grid_detail;

void grid_clear() {
  engine_hand_back_state();
  std::memset(cells, 0, sizeof cells);
}

void grid_modify_cell(int16_t row, int16_t col, uint8_t mask) {
  engine_hand_back_state();
  if (contains(row, col))
    modify(offset(row, col), mask);
}

uint8_t grid_cell_byte(int16_t row, int16_t col) {
  if (held_detail::bits_hold)
    return held_detail::cell_byte(row, col);
  return contains(row, col) ? cells[offset(row, col)] : 0;
}

namespace {

// The CELL_ALIVE bits of up to eight cells from `first` on, as the low bits
// of a byte, the first cell lowest: the multiply moves each byte's bit 0 to
// its own bit of the top byte (the partial products land on distinct bits,
// so nothing carries into them).
uint64_t alive_bits(const uint8_t* first, int count) {
  uint64_t eight = 0;
  std::memcpy(&eight, first, static_cast<size_t>(count));
  return (eight & 0x0101010101010101u) * 0x0102040810204080u >> 56;
}

} // namespace

void grid_alive_row(int16_t row, uint64_t words[GRID_ROW_WORDS]) {
  if (row < 0 || row >= GRID_ROWS) {
    std::fill_n(words, GRID_ROW_WORDS, 0);
    return;
  }
  if (held_detail::bits_hold) {
    held_detail::alive_row(row, words);
    return;
  }
  for (int word = 0; word < GRID_ROW_WORDS; ++word) {
    const int first = word * 64, count = std::min(64, GRID_COLS - first);
    uint64_t bits = 0;
    for (int col = 0; col < count; col += 8)
      bits |= alive_bits(cells + offset(row, static_cast<int16_t>(first + col)), std::min(8, count - col)) << col;
    words[word] = bits;
  }
}

int16_t grid_is_alive(int16_t row, int16_t col) { return (grid_cell_byte(row, col) & CELL_ALIVE) != 0; }
int16_t grid_next_state(int16_t row, int16_t col) { return (grid_cell_byte(row, col) & CELL_NEXT) != 0; }
int16_t grid_is_queued(int16_t row, int16_t col) { return (grid_cell_byte(row, col) & CELL_QUEUED) != 0; }

uint8_t grid_neighbourhood_index(int16_t row, int16_t col) {
  engine_hand_back_state();
  return neighbourhood(row, col);
}

void grid_schedule_update(int16_t row, int16_t col, uint8_t mask) {
  engine_hand_back_state();
  if (contains(row, col))
    schedule(offset(row, col), row, col, mask);
}

void grid_enqueue_candidate(int16_t row, int16_t col) {
  engine_hand_back_state();
  if (contains(row, col))
    enqueue(offset(row, col), row, col);
}

void grid_show_cell(int16_t row, int16_t col) { show(row, col, grid_is_alive(row, col) == 1); }
