#include "capture/population_history.h"

#include <algorithm>
#include <cstring>

namespace {

// The cells of a 3 x 3 block round an interior cell, as offsets from it,
// and their bits in its neighbourhood index (0: the cell itself).
struct BlockCell {
  int offset;
  uint8_t bit;
};
constexpr BlockCell BLOCK[] = {
    {-GRID_COLS - 1, 128}, {-GRID_COLS, 64}, {-GRID_COLS + 1, 32}, {-1, 1},          {0, 0},
    {1, 16},               {GRID_COLS - 1, 2}, {GRID_COLS, 4},     {GRID_COLS + 1, 8}};

} // namespace

PopulationHistory::PopulationHistory() {
  std::memset(alive_, 0, sizeof alive_);
  rows_.reserve(CAPACITY);
}

void PopulationHistory::compare(bool whole_grid, uint16_t& births, uint16_t& deaths) {
  // Kept in locals: every store to the arrays could otherwise alias them.
  unsigned born = 0, died = 0;
  int found = 0;
  // A cell as it is now; `list` says whether this look lists it as alive.
  auto look_at = [&](int cell, unsigned now, unsigned list) {
    const unsigned before = alive_[cell];
    born += now & ~before;
    died += before & ~now & 1u;
    alive_[cell] = static_cast<uint8_t>(now);
    next_live_[found] = cell;
    found += static_cast<int>(list);
  };
  // Two engine reads give the block round an interior cell: its state and
  // its neighbourhood index. A cell looked at again in the same comparison
  // is already up to date, so it counts once.
  auto look_at_block = [&](int row, int col, bool centre_was_alive) {
    const auto r = static_cast<int16_t>(row), c = static_cast<int16_t>(col);
    const unsigned block = grid_neighbourhood_index(r, c) | (grid_is_alive(r, c) == 1 ? 256u : 0u);
    const int centre = row * GRID_COLS + col;
    for (const BlockCell& b : BLOCK) {
      const int cell = centre + b.offset;
      const unsigned now = (block & (b.bit == 0 ? 256u : b.bit)) != 0;
      // Round the cells alive before, each cell alive now is listed once:
      // as the centre of its own block if it lived before, else where it
      // is first seen born. Blocks that tile the grid list every live cell.
      const unsigned list =
          !centre_was_alive ? now : now & (b.bit == 0 ? 1u : ~static_cast<unsigned>(alive_[cell]));
      look_at(cell, now, list);
    }
  };
  if (whole_grid) {
    // Blocks round every third cell of every third row tile the grid down
    // to its last two rows, which are read cell by cell.
    constexpr int TILED_ROWS = (GRID_ROWS / 3) * 3;
    for (int row = 1; row < TILED_ROWS; row += 3)
      for (int col = 1; col < GRID_COLS - 1; col += 3)
        look_at_block(row, col, false);
    for (int cell = TILED_ROWS * GRID_COLS; cell < GRID_CELLS; ++cell) {
      const unsigned now = grid_is_alive(static_cast<int16_t>(cell / GRID_COLS),
                                         static_cast<int16_t>(cell % GRID_COLS)) == 1;
      look_at(cell, now, now);
    }
  } else {
    // Only interior cells live.
    for (int i = 0; i < live_count_; ++i)
      look_at_block(live_[i] / GRID_COLS, live_[i] % GRID_COLS, true);
  }
  std::swap(live_, next_live_);
  live_count_ = found;
  births = static_cast<uint16_t>(born);
  deaths = static_cast<uint16_t>(died);
}

const PopulationRow& PopulationHistory::start(int32_t generation) {
  rows_.clear();
  stride_ = 1;
  std::memset(alive_, 0, sizeof alive_);
  uint16_t births, deaths;
  compare(true, births, deaths);
  last_ = {generation, static_cast<uint16_t>(live_count_), 0, 0};
  keep(last_);
  return last_;
}

const PopulationRow& PopulationHistory::step() {
  // A block per live cell against a ninth of the grid's cells.
  const bool whole_grid = live_count_ * 9 >= GRID_CELLS;
  uint16_t births, deaths;
  compare(whole_grid, births, deaths);
  last_ = {last_.generation + 1, static_cast<uint16_t>(live_count_), births, deaths};
  keep(last_);
  return last_;
}

void PopulationHistory::keep(const PopulationRow& row) {
  if (rows_.empty()) {
    rows_.push_back(row);
    return;
  }
  if ((row.generation - rows_.front().generation) % stride_ != 0)
    return;
  if (rows_.size() == CAPACITY) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows_.size(); i += 2)
      rows_[kept++] = rows_[i];
    rows_.resize(kept);
    stride_ *= 2;
    if ((row.generation - rows_.front().generation) % stride_ != 0)
      return;
  }
  rows_.push_back(row);
}
