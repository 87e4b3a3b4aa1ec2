#include "capture/population_history.h"

#include <cstring>

namespace {

bool alive_in_grid(int cell) {
  return grid_is_alive(static_cast<int16_t>(cell / GRID_COLS), static_cast<int16_t>(cell % GRID_COLS)) ==
         1;
}

} // namespace

PopulationHistory::PopulationHistory() {
  std::memset(alive_, 0, sizeof alive_);
  std::memset(checked_, 0, sizeof checked_);
  live_.reserve(GRID_CELLS);
  next_live_.reserve(GRID_CELLS);
  rows_.reserve(CAPACITY);
}

void PopulationHistory::compare(bool whole_grid, uint16_t& births, uint16_t& deaths) {
  unsigned born = 0, died = 0;
  next_live_.clear();
  auto look = [&](int cell) {
    const bool now = alive_in_grid(cell);
    if (now != (alive_[cell] != 0)) {
      ++(now ? born : died);
      alive_[cell] = now;
    }
    if (now)
      next_live_.push_back(cell);
  };
  if (whole_grid) {
    for (int cell = 0; cell < GRID_CELLS; ++cell)
      look(cell);
  } else {
    // The comparison's own number marks the cells it has looked at, so a
    // cell in several blocks is counted once.
    if (++comparison_ == 0) {
      std::memset(checked_, 0, sizeof checked_);
      comparison_ = 1;
    }
    for (int centre : live_) {
      const int row = centre / GRID_COLS, col = centre % GRID_COLS;
      for (int r = row - 1; r <= row + 1; ++r) {
        for (int c = col - 1; c <= col + 1; ++c) {
          if (r < 0 || r >= GRID_ROWS || c < 0 || c >= GRID_COLS)
            continue;
          const int cell = r * GRID_COLS + c;
          if (checked_[cell] != comparison_) {
            checked_[cell] = comparison_;
            look(cell);
          }
        }
      }
    }
  }
  live_.swap(next_live_);
  births = static_cast<uint16_t>(born);
  deaths = static_cast<uint16_t>(died);
}

const PopulationRow& PopulationHistory::start(int32_t generation) {
  rows_.clear();
  stride_ = 1;
  std::memset(alive_, 0, sizeof alive_);
  uint16_t births, deaths;
  compare(true, births, deaths);
  last_ = {generation, static_cast<uint16_t>(live_.size()), 0, 0};
  keep(last_);
  return last_;
}

const PopulationRow& PopulationHistory::step() {
  // Nine looks per live cell against one per cell of the grid.
  const bool whole_grid = live_.size() * 9 >= static_cast<std::size_t>(GRID_CELLS);
  uint16_t births, deaths;
  compare(whole_grid, births, deaths);
  last_ = {last_.generation + 1, static_cast<uint16_t>(live_.size()), births, deaths};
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
