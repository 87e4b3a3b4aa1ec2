#include "capture/population_history.h"

#include "engine/bit_kernel.h"

#include <cstring>

namespace {

// The births and deaths between the rows read now and those taken, which
// become the rows read; with the processor's own popcount instruction when
// HARDWARE (then only inlined into a function compiled for it).
template <bool HARDWARE>
[[gnu::always_inline]] inline void count_changes(const int16_t* rows, int count, const uint64_t (*now)[GRID_ROW_WORDS],
                                                 uint64_t (*taken)[GRID_ROW_WORDS], int& born, int& died) {
  auto cells = [](uint64_t word) [[gnu::always_inline]] {
    if constexpr (HARDWARE)
      return __builtin_popcountll(word);
    else
      return word_cells(word);
  };
  for (int i = 0; i < count; ++i) {
    const uint64_t* row_now = now[rows[i]];
    uint64_t* row_taken = taken[rows[i]];
    uint64_t changed = 0;
    for (int word = 0; word < GRID_ROW_WORDS; ++word)
      changed |= row_now[word] ^ row_taken[word];
    if (changed == 0)
      continue;
    for (int word = 0; word < GRID_ROW_WORDS; ++word) {
      born += cells(row_now[word] & ~row_taken[word]);
      died += cells(row_taken[word] & ~row_now[word]);
      row_taken[word] = row_now[word];
    }
  }
}

using CountChanges = void (*)(const int16_t*, int, const uint64_t (*)[GRID_ROW_WORDS], uint64_t (*)[GRID_ROW_WORDS],
                              int&, int&);

void count_changes_plain(const int16_t* rows, int count, const uint64_t (*now)[GRID_ROW_WORDS],
                         uint64_t (*taken)[GRID_ROW_WORDS], int& born, int& died) {
  count_changes<false>(rows, count, now, taken, born, died);
}

#if defined(__x86_64__)
[[gnu::target("popcnt")]] void count_changes_popcnt(const int16_t* rows, int count,
                                                    const uint64_t (*now)[GRID_ROW_WORDS],
                                                    uint64_t (*taken)[GRID_ROW_WORDS], int& born, int& died) {
  count_changes<true>(rows, count, now, taken, born, died);
}
#endif

CountChanges chosen_count_changes() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("popcnt"))
    return count_changes_popcnt;
#endif
  return count_changes_plain;
}

} // namespace

PopulationHistory::PopulationHistory() {
  rows_.reserve(CAPACITY);
}

// The rows are read before they are compared: comparing each row as soon
// as it is read would load the words just stored one by one, which the
// processor cannot forward to wider loads.
void PopulationHistory::compare(bool whole, uint16_t& births, uint16_t& deaths) {
  static const CountChanges count_changes = chosen_count_changes();
  int count = 0;
  GridAliveChanges changes;
  if (!whole && grid_alive_changes(mark_, changes)) {
    for (int row = changes.first_row; row <= changes.last_row; ++row)
      if (changes.row_words[row] != 0)
        rows_read_[count++] = static_cast<int16_t>(row);
  } else {
    for (int16_t row = 0; row < GRID_ROWS; ++row)
      rows_read_[count++] = row;
  }
  mark_ = grid_alive_mark();
  for (int i = 0; i < count; ++i)
    grid_alive_row(rows_read_[i], now_[rows_read_[i]]);
  int born = 0, died = 0;
  count_changes(rows_read_, count, now_, taken_, born, died);
  births = static_cast<uint16_t>(born);
  deaths = static_cast<uint16_t>(died);
}

const PopulationRow& PopulationHistory::start(int32_t generation) {
  rows_.clear();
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
