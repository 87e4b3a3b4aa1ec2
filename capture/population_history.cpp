#include "capture/population_history.h"

#include "engine/bit_kernel.h"

#include <cstring>
#include <utility>

PopulationHistory::PopulationHistory() {
  rows_.reserve(CAPACITY);
}

// The grid is read whole before it is compared: comparing each row as soon
// as it is read would load the words just stored one by one, which the
// processor cannot forward to wider loads.
void PopulationHistory::compare(uint16_t& births, uint16_t& deaths) {
  std::swap(before_, now_);
  for (int16_t row = 0; row < GRID_ROWS; ++row)
    grid_alive_row(row, (*now_)[row]);
  int born = 0, died = 0;
  for (int row = 0; row < GRID_ROWS; ++row) {
    const uint64_t* now = (*now_)[row];
    const uint64_t* before = (*before_)[row];
    uint64_t changed = 0;
    for (int word = 0; word < GRID_ROW_WORDS; ++word)
      changed |= now[word] ^ before[word];
    if (changed == 0)
      continue;
    for (int word = 0; word < GRID_ROW_WORDS; ++word) {
      born += word_cells(now[word] & ~before[word]);
      died += word_cells(before[word] & ~now[word]);
    }
  }
  births = static_cast<uint16_t>(born);
  deaths = static_cast<uint16_t>(died);
}

const PopulationRow& PopulationHistory::start(int32_t generation) {
  rows_.clear();
  stride_ = 1;
  std::memset(now_, 0, sizeof *now_);
  uint16_t births, deaths;
  compare(births, deaths);
  last_ = {generation, births, 0, 0};
  keep(last_);
  return last_;
}

const PopulationRow& PopulationHistory::step() {
  uint16_t births, deaths;
  compare(births, deaths);
  const auto cells = static_cast<uint16_t>(last_.cells + births - deaths);
  last_ = {last_.generation + 1, cells, births, deaths};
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
