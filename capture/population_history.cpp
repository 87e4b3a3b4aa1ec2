#include "capture/population_history.h"

#include "capture/population_count.h"

#include <cstring>

// A whole grid is read before it is compared: comparing each row as soon
// as it is read would load the words just stored one by one, which the
// processor cannot forward to wider loads. A row the engine tells of is
// compared whole: a word it does not name is as it was, and comparing it
// costs less than telling it apart.
void PopulationHistory::compare(bool whole, uint16_t& births, uint16_t& deaths) {
  GridAliveChanges rows;
  if (whole || !grid_alive_changes(mark_, rows)) {
    for (int16_t row = 0; row < GRID_ROWS; ++row)
      grid_alive_row(row, now_[row]);
    for (int row = 0; row < GRID_ROWS; ++row)
      now_changed_[row] = std::memcmp(now_[row], taken_[row], sizeof now_[row]) != 0;
    rows = {0, GRID_ROWS - 1, now_changed_, now_[0], GRID_ROW_WORDS};
  }
  mark_ = grid_alive_mark();
  const PopulationCounts counted = population_count_rows(rows, taken_);
  births = static_cast<uint16_t>(counted.born);
  deaths = static_cast<uint16_t>(counted.died);
}

const PopulationRow* PopulationHistory::follow(int32_t counter) {
  if (counter == counter_seen_)
    return nullptr;
  const int32_t before = counter_seen_;
  counter_seen_ = counter;
  if (counter == 0)
    return nullptr; // a new starting pattern is being set up
  const bool next = counter == before + 1 && before >= 1 && !empty();
  return next ? &step() : &start(counter - 1);
}

const PopulationRow& PopulationHistory::start(int32_t generation) {
  rows_.clear();
  rows_.reserve(CAPACITY); // made for the first run, not for a program that runs none
  stride_ = 1;
  std::memset(taken_, 0, sizeof taken_);
  uint16_t births, deaths;
  compare(true, births, deaths);
  last_ = {generation, births, 0, 0};
  keep(last_);
  return last_;
}

const PopulationRow& PopulationHistory::step() {
  uint16_t births, deaths;
  compare(false, births, deaths);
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
