#include "engine/grid.h"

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
