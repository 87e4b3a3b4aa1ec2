#include "capture/population_history.h"

#include <cstring>
#include <utility>

PopulationHistory::PopulationHistory() {
  rows_.reserve(CAPACITY);
}

namespace {

// Bits are counted side by side: byte_counts gives each byte the number of
// its bits set (at most 8), the bytes of a row's four words are added (at
// most 32 each), then pairs of bytes into 16-bit lanes, which the whole
// grid cannot overflow (at most 64 a row, 12,800 in all); one multiply adds
// the lanes up at the end.
uint64_t byte_counts(uint64_t word) {
  word -= word >> 1 & 0x5555555555555555u;
  word = (word & 0x3333333333333333u) + (word >> 2 & 0x3333333333333333u);
  return (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
}

uint64_t lane_counts(uint64_t bytes) { return (bytes & 0x00FF00FF00FF00FFu) + (bytes >> 8 & 0x00FF00FF00FF00FFu); }

uint16_t lanes_total(uint64_t lanes) { return static_cast<uint16_t>(lanes * 0x0001000100010001u >> 48); }

} // namespace

// The grid is read whole before it is compared: comparing each row as soon
// as it is read would load the words just stored one by one, which the
// processor cannot forward to wider loads.
void PopulationHistory::compare(uint16_t& births, uint16_t& deaths) {
  std::swap(before_, now_);
  for (int16_t row = 0; row < GRID_ROWS; ++row)
    grid_alive_row(row, (*now_)[row]);
  uint64_t born = 0, died = 0;
  for (int row = 0; row < GRID_ROWS; ++row) {
    const uint64_t* now = (*now_)[row];
    const uint64_t* before = (*before_)[row];
    uint64_t changed = 0;
    for (int word = 0; word < GRID_ROW_WORDS; ++word)
      changed |= now[word] ^ before[word];
    if (changed == 0)
      continue;
    uint64_t born_bytes = 0, died_bytes = 0;
    for (int word = 0; word < GRID_ROW_WORDS; ++word) {
      born_bytes += byte_counts(now[word] & ~before[word]);
      died_bytes += byte_counts(before[word] & ~now[word]);
    }
    born += lane_counts(born_bytes);
    died += lane_counts(died_bytes);
  }
  births = lanes_total(born);
  deaths = lanes_total(died);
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
