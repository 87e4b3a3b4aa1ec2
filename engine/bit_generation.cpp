#include "engine/bit_generation.h"

#include <bit>
#include <cstring>

#include "engine/bit_engine.h"
#include "engine/cell_grid.h"
#include "engine/chromosome.h"
#include "engine/generation.h"
#include "engine/grid_view.h"
#include "engine/held_state.h"
#include "engine/lists.h"
#include "platform/frame.h"

namespace {

BitEngine program_bits;

// The display as the last generation left it, and the view it drew through:
// while both are as they were, the frame holds every live cell in the colour
// the next generation would draw it again.
// The view comes first and is copied and compared whole, so that reading it
// back finds it where it was stored, in the same pieces.
struct Drawn {
  view_detail::ViewRecord view;
  uint32_t display;
  bool known = false;
};
Drawn last_drawn;

bool frame_kept() {
  return last_drawn.known && display_version() == last_drawn.display &&
         std::memcmp(&view_detail::record, &last_drawn.view, sizeof last_drawn.view) == 0;
}

void fill_list(list_detail::ActivityList& list, uint64_t (BitEngine::*word_of)(int16_t, int) const) {
  list.index = 0;
  for (int16_t row = 0; row < GRID_ROWS; ++row)
    for (int word = 0; word < BitEngine::WORDS; ++word)
      for (uint64_t cells = (program_bits.*word_of)(row, word); cells != 0; cells &= cells - 1)
        list_detail::append(list, row, static_cast<int16_t>(word * 64 + std::countr_zero(cells)));
  list.end = list.index;
}

// Whether each entry of the update list names a different cell, decided
// alive. Loading then finds whether any cell not listed is alive or
// decided alive: the engine holds the state exactly when the lists would
// apply each of these cells once, and nothing else.
bool update_list_distinct() {
  const list_detail::ActivityList& list = list_detail::update_list;
  static uint64_t named[GRID_ROWS][BitEngine::WORDS];
  std::memset(named, 0, sizeof named);
  for (unsigned entry = 0, end = list_detail::read_end(list); entry < end; ++entry) {
    const int16_t row = list.rows[entry], col = list.cols[entry];
    if (!grid_detail::contains(row, col) || (grid_detail::cells[grid_detail::offset(row, col)] & CELL_NEXT) == 0)
      return false;
    uint64_t& word = named[row][col / 64];
    const uint64_t bit = uint64_t{1} << (col % 64);
    if ((word & bit) != 0)
      return false;
    word |= bit;
  }
  return true;
}

// The state as a generation of the lists left it, or (`seeded`) as it is
// for the next one.
bool load_program_bits(const Chromosome& rule, bool seeded) {
  return program_bits.load(grid_detail::cells, list_end(UPDATE_LIST),
                           seeded ? std::nullopt : std::optional<uint16_t>(list_end(CANDIDATE_LIST)), rule.behaviour,
                           rule.used, chromosome_revision());
}

} // namespace

// The lists in row order rather than the order the phases would have
// listed the cells in: nothing a generation computes depends on it.
void held_detail::hand_back() {
  bits_hold = false;
  ++alive_mark;
  program_bits.store(grid_detail::cells);
  fill_list(list_detail::update_list, &BitEngine::listed_word);
  fill_list(list_detail::candidate_list, &BitEngine::candidate_word);
}

uint16_t held_detail::listed() { return program_bits.listed(); }

uint16_t held_detail::candidates() { return program_bits.candidates(); }

uint8_t held_detail::cell_byte(int16_t row, int16_t col) { return program_bits.cell_byte(row, col); }

void held_detail::alive_row(int16_t row, uint64_t words[]) {
  for (int word = 0; word < BitEngine::WORDS; ++word)
    words[word] = program_bits.alive_word(row, word);
}

void held_detail::alive_changes(GridAliveChanges& changes) {
  changes = {program_bits.first_decided(), program_bits.last_decided(), program_bits.decided_words(),
             program_bits.alive_words(), BitEngine::ALIVE_STRIDE};
}

uint16_t bit_generation_step(int16_t chromosome) {
  Chromosome& rule = chromosome_detail::record(chromosome);
  uint16_t count;
  // A generation from a state the engine cannot hold (a cell listed twice,
  // say) is the lists engine's, and the engine takes over what it leaves.
  if (!held_detail::bits_hold)
    held_detail::bits_hold = update_list_distinct() && load_program_bits(rule, true);
  if (!held_detail::bits_hold) {
    count = list_generation_step(chromosome);
    held_detail::bits_hold = load_program_bits(rule, false);
  } else {
    held_detail::stepped_from = held_detail::alive_mark;
    count = program_bits.step(rule.behaviour, rule.used, chromosome_revision(),
                              frame_kept() ? BitDraw::CHANGED : BitDraw::LISTED);
  }
  ++held_detail::alive_mark;
  std::memcpy(&last_drawn.view, &view_detail::record, sizeof last_drawn.view);
  last_drawn.display = display_version();
  last_drawn.known = true;
  return count;
}

void generation_display_beside_grid(uint32_t from, uint32_t to) {
  if (last_drawn.known && last_drawn.display == from)
    last_drawn.display = to;
}
