#include "capture/population_history.h"

#include "engine/bit_kernel.h"
#include "engine/cpu_targets.h"

#include <hwy/targets.h>

#include <cstring>

namespace {

// The births and deaths between the grid taken and the grid now, and the
// grid now taken: in the whole grid, read into `now`, or only in the words
// that `changes` says may have changed. With the processor's own popcount
// instruction when HARDWARE (then only inlined into a function compiled
// for it).
struct Counting {
  const uint64_t (*now)[GRID_ROW_WORDS];
  const GridAliveChanges* changes;
  uint64_t (*taken)[GRID_ROW_WORDS];
  int born = 0, died = 0;
};

template <bool HARDWARE> [[gnu::always_inline]] inline void count_word(uint64_t now, uint64_t& taken, Counting& c) {
  const uint64_t changed = now ^ taken;
  if constexpr (HARDWARE) {
    c.born += __builtin_popcountll(now & changed);
    c.died += __builtin_popcountll(taken & changed);
  } else {
    c.born += word_cells(now & changed);
    c.died += word_cells(taken & changed);
  }
  taken = now;
}

template <bool HARDWARE> [[gnu::always_inline]] inline void count_changes(Counting& c) {
  // A row the engine tells of is compared whole: a word it does not name is
  // as it was, and comparing it costs less than telling it apart.
  if (c.changes) {
    const GridAliveChanges& changes = *c.changes;
    for (int row = changes.first_row; row <= changes.last_row; ++row) {
      if (changes.row_words[row] == 0)
        continue;
      const uint64_t* now = changes.alive + row * changes.alive_stride;
      for (int word = 0; word < GRID_ROW_WORDS; ++word)
        count_word<HARDWARE>(now[word], c.taken[row][word], c);
    }
    return;
  }
  for (int row = 0; row < GRID_ROWS; ++row) {
    const uint64_t* now = c.now[row];
    uint64_t* taken = c.taken[row];
    uint64_t changed = 0;
    for (int word = 0; word < GRID_ROW_WORDS; ++word)
      changed |= now[word] ^ taken[word];
    if (changed != 0)
      for (int word = 0; word < GRID_ROW_WORDS; ++word)
        count_word<HARDWARE>(now[word], taken[word], c);
  }
}

void count_changes_plain(Counting& c) { count_changes<false>(c); }

#if defined(__x86_64__)
[[gnu::target("popcnt")]] void count_changes_popcnt(Counting& c) { count_changes<true>(c); }
#endif

using CountChanges = void (*)(Counting&);

// The engine's instruction-set detection says whether POPCNT is there (its
// SSE4 target includes it): the compiler's own detection would read a dozen
// CPUID leaves at start-up, each a trip to the hypervisor in a virtual
// machine.
CountChanges chosen_count_changes() {
#if defined(__x86_64__)
  if ((cpu_targets_detected() & HWY_SSE4) != 0)
    return count_changes_popcnt;
#endif
  return count_changes_plain;
}

} // namespace

// A whole grid is read before it is compared: comparing each row as soon
// as it is read would load the words just stored one by one, which the
// processor cannot forward to wider loads.
void PopulationHistory::compare(bool whole, uint16_t& births, uint16_t& deaths) {
  static const CountChanges count_changes = chosen_count_changes();
  GridAliveChanges changes;
  Counting counting{now_, nullptr, taken_};
  if (!whole && grid_alive_changes(mark_, changes)) {
    counting.changes = &changes;
  } else {
    for (int16_t row = 0; row < GRID_ROWS; ++row)
      grid_alive_row(row, now_[row]);
  }
  mark_ = grid_alive_mark();
  count_changes(counting);
  births = static_cast<uint16_t>(counting.born);
  deaths = static_cast<uint16_t>(counting.died);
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
