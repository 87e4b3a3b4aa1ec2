// The two phases of a generation. They run for every listed cell of every
// generation, so they work on cell offsets through cell_grid.h and test each
// position once; a cell whose neighbourhood reaches past the grid takes the
// checked path of the named grid operations.
//
// Each phase keeps the indexes of the lists it reads and fills in locals and
// stores them back once at the end: every byte store to the grid or a list
// may alias an index in memory, which would otherwise be reloaded and stored
// for every entry.
#include "engine/cell_grid.h"
#include "engine/chromosome.h"
#include "engine/grid.h"
#include "engine/grid_view.h"
#include "engine/lists.h"

using namespace grid_detail;
using list_detail::ActivityList;

namespace {

// The outer ring and beyond: the gene is consulted and marked, but such a
// cell never lives, so it is only ever listed to die.
void evaluate_edge(Chromosome& rule, int16_t row, int16_t col) {
  grid_modify_cell(row, col, MASK_UNQUEUE);
  rule.used[grid_neighbourhood_index(row, col)] = 1;
  if (grid_is_alive(row, col) == 1)
    grid_schedule_update(row, col, MASK_CLEAR_NEXT);
}


// Appends (row, col) at `index` when `take` holds, as list_append_* would,
// and returns false when the list is full. The entry is stored in the free
// slot either way and only counted when taken, so the caller need not branch
// on `take`.
bool append_if(ActivityList& list, unsigned& index, int16_t row, int16_t col, bool take) {
  if (index >= LIST_CAPACITY)
    return false;
  list.rows[index] = static_cast<uint8_t>(row);
  list.cols[index] = static_cast<uint8_t>(col);
  index += take;
  return true;
}

// grid_enqueue_candidate for the nine cells of the block around an interior
// cell, in block order, with the candidate list's index in `queued`.
inline void enqueue_block(int cell, int16_t row, int16_t col, unsigned& queued) {
#pragma GCC unroll 3
  for (int dr = -1; dr <= 1; ++dr) {
#pragma GCC unroll 3
    for (int dc = -1; dc <= 1; ++dc) {
      const int neighbour = cell + dr * GRID_COLS + dc;
      const uint8_t byte = cells[neighbour];
      if ((byte & CELL_QUEUED) == 0 &&
          append_if(list_detail::candidate_list, queued, static_cast<int16_t>(row + dr),
                    static_cast<int16_t>(col + dc), true))
        cells[neighbour] = byte | CELL_QUEUED;
    }
  }
}

// A live cell of the ring: the cells of its block outside the grid are left
// out.
void enqueue_edge_block(int16_t row, int16_t col) {
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc)
      grid_enqueue_candidate(static_cast<int16_t>(row + dr), static_cast<int16_t>(col + dc));
}

} // namespace

uint16_t grid_apply_updates() {
  engine_hand_back_state();
  // Nothing in a generation changes the view, so its window is read once.
  const int16_t first_row = view_first_row(), last_row = view_last_row();
  const int16_t first_col = view_first_col(), last_col = view_last_col();
  ActivityList& updates = list_detail::update_list;
  ActivityList& candidates = list_detail::candidate_list;
  const unsigned end = list_detail::read_end(updates);
  unsigned next = updates.index, queued = candidates.index;
  unsigned count = 0;
  // "<" rather than "!=": an index already past the end reads nothing.
  for (; next < end; ++next) {
    const int16_t row = updates.rows[next], col = updates.cols[next];
    if (!contains(row, col))
      continue; // what the grid operations make of it: nothing
    const int cell = offset(row, col);
    const uint8_t byte = cells[cell];
    const bool alive = (byte & CELL_NEXT) != 0;
    cells[cell] = static_cast<uint8_t>((byte & MASK_CLEAR_ALIVE) | (alive ? MASK_MAKE_ALIVE : 0));
    count += alive;
    if (row >= first_row && row <= last_row && col >= first_col && col <= last_col)
      show(row, col, alive);
    if (!alive)
      continue;
    if (interior(row, col)) {
      enqueue_block(cell, row, col, queued);
    } else {
      candidates.index = static_cast<uint16_t>(queued);
      enqueue_edge_block(row, col);
      queued = candidates.index;
    }
  }
  updates.index = static_cast<uint16_t>(next);
  candidates.index = static_cast<uint16_t>(queued);
  return static_cast<uint16_t>(count);
}

void grid_evaluate_candidates(int16_t chromosome) {
  engine_hand_back_state();
  Chromosome& rule = chromosome_detail::record(chromosome);
  ActivityList& candidates = list_detail::candidate_list;
  ActivityList& updates = list_detail::update_list;
  const unsigned end = list_detail::read_end(candidates);
  unsigned next = candidates.index, listed = updates.index;
  // The new cell bytes of a batch of candidates are stored only after the
  // whole batch is decided. Stored at once, a candidate's byte would be
  // loaded back as part of the next candidates' neighbourhoods, and each
  // decision would wait for the one before it; the neighbourhoods read only
  // CELL_ALIVE, which this phase never changes.
  constexpr unsigned BATCH = 32;
  int decided_cell[BATCH];
  uint8_t decided_byte[BATCH];
  while (next < end) {
    const unsigned stop = end - next < BATCH ? end : next + BATCH;
    unsigned decided = 0;
    for (; next < stop; ++next) {
      const int16_t row = candidates.rows[next], col = candidates.cols[next];
      if (!interior(row, col)) {
        updates.index = static_cast<uint16_t>(listed);
        evaluate_edge(rule, row, col);
        listed = updates.index;
        continue;
      }
      const int cell = offset(row, col);
      uint8_t byte = cells[cell] & MASK_UNQUEUE;
      const uint8_t gene = interior_neighbourhood(cell);
      rule.used[gene] = 1;
      // Listed when alive now or to live; CELL_NEXT then becomes the
      // decision. A cell neither alive nor to live keeps its byte: schedule
      // with 0x02 or 0xFD, or nothing, in one store.
      const bool alive = (byte & CELL_ALIVE) != 0;
      const bool lives = behaviour_lives(rule.behaviour[gene], alive);
      if (append_if(updates, listed, row, col, alive || lives))
        byte = static_cast<uint8_t>((byte & ~(alive << 1)) | (lives << 1));
      decided_cell[decided] = cell;
      decided_byte[decided] = byte;
      ++decided;
    }
    for (unsigned i = 0; i < decided; ++i)
      cells[decided_cell[i]] = decided_byte[i];
  }
  candidates.index = static_cast<uint16_t>(next);
  updates.index = static_cast<uint16_t>(listed);
}
