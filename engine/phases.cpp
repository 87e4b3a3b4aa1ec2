// The two phases of a generation. They run for every listed cell of every
// generation, so they work on cell offsets through cell_grid.h, test each
// position once and touch each cell byte with one load and one store; a cell
// whose neighbourhood reaches past the grid takes the checked path of the
// named grid operations.
#include "engine/cell_grid.h"
#include "engine/chromosome.h"
#include "engine/grid.h"
#include "engine/lists.h"
#include "screen/view.h"

using namespace grid_detail;

namespace {

// Bitwise rather than short-circuit: under most rules the outcome follows no
// pattern a branch predictor could learn.
bool to_live(int16_t code, bool alive) {
  return (code == BEHAVIOUR_ON) | ((code == BEHAVIOUR_KEEP) & alive) |
         ((code == BEHAVIOUR_FLIP) & !alive);
}

// The outer ring and beyond: the gene is consulted and marked, but such a
// cell never lives, so it is only ever listed to die.
void evaluate_edge(Chromosome& rule, int16_t row, int16_t col) {
  grid_modify_cell(row, col, MASK_UNQUEUE);
  rule.used[grid_neighbourhood_index(row, col)] = 1;
  if (grid_is_alive(row, col) == 1)
    grid_schedule_update(row, col, MASK_CLEAR_NEXT);
}

} // namespace

uint16_t grid_apply_updates() {
  // Nothing in a generation changes the view, so its window is read once.
  const int16_t first_row = view_first_row(), last_row = view_last_row();
  const int16_t first_col = view_first_col(), last_col = view_last_col();
  uint16_t count = 0;
  int16_t row, col;
  // "<" rather than "!=": an index already past the end reads nothing.
  while (list_index(UPDATE_LIST) < list_end(UPDATE_LIST)) {
    list_next_update(row, col);
    if (!contains(row, col))
      continue; // what the grid operations make of it: nothing
    const int cell = offset(row, col);
    const bool alive = has(cell, CELL_NEXT);
    cells[cell] = static_cast<uint8_t>(alive ? cells[cell] | MASK_MAKE_ALIVE : cells[cell] & MASK_KILL);
    count = static_cast<uint16_t>(count + alive);
    if (row >= first_row && row <= last_row && col >= first_col && col <= last_col)
      show(row, col, alive);
    if (alive) {
      if (interior(row, col))
        enqueue_block(row, col, true);
      else
        enqueue_block(row, col, false);
    }
  }
  return count;
}

void grid_evaluate_candidates(int16_t chromosome) {
  Chromosome& rule = chromosome_detail::record(chromosome);
  int16_t row, col;
  while (list_index(CANDIDATE_LIST) < list_end(CANDIDATE_LIST)) {
    list_next_candidate(row, col);
    if (!interior(row, col)) {
      evaluate_edge(rule, row, col);
      continue;
    }
    const int cell = offset(row, col);
    const uint8_t byte = cells[cell] & MASK_UNQUEUE;
    const uint8_t gene = interior_neighbourhood(cell);
    rule.used[gene] = 1;
    decide(cell, row, col, byte, to_live(rule.behaviour[gene], (byte & CELL_ALIVE) != 0));
  }
}
