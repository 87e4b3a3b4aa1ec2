// Compiled once per Highway target: foreach_target.h includes this file
// again for each of them.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "explore/grid_summary.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "capture/lane_cells-inl.h"

#include "explore/grid_summary.h"

#ifndef EXPLORE_GRID_SUMMARY_FACTORS
#define EXPLORE_GRID_SUMMARY_FACTORS
namespace {
struct WordFactors {
  uint64_t of[GRID_ROWS][GRID_WORDS];
};
constexpr WordFactors word_factors() {
  WordFactors factors{};
  for (int row = 0; row < GRID_ROWS; ++row)
    for (int word = 0; word < GRID_WORDS; ++word)
      factors.of[row][word] = grid_word_factor(row, word);
  return factors;
}
constexpr WordFactors FACTORS = word_factors();
} // namespace
#endif

HWY_BEFORE_NAMESPACE();
namespace grid_summary_target {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// One instruction where the target has it (SSE4 and up), a few elsewhere.
HWY_INLINE int Cells(uint64_t word) { return static_cast<int>(hwy::PopCount(word)); }

using lane_cells::HWY_NAMESPACE::LaneCells;

GridSummary SummaryRows(const GridBits& now, const GridBits& before, int first_row, int last_row) {
  GridSummary summary;
  for (int row = first_row; row <= last_row; ++row) {
    uint64_t any = 0;
    for (int word = 0; word < GRID_WORDS; ++word) {
      const uint64_t w = now.words[row][word];
      summary.hash += w ^ FACTORS.of[row][word];
      if (const uint64_t change = w ^ before.words[row][word])
        summary.changed += Cells(change);
      if (w == 0)
        continue;
      any |= w;
      summary.population += Cells(w);
      summary.box.first_col = std::min(summary.box.first_col, word * 64 + static_cast<int>(hwy::Num0BitsBelowLS1Bit_Nonzero64(w)));
      summary.box.last_col = std::max(summary.box.last_col, word * 64 + 63 - static_cast<int>(hwy::Num0BitsAboveMS1Bit_Nonzero64(w)));
    }
    if (any != 0) {
      summary.box.first_row = std::min(summary.box.first_row, row);
      summary.box.last_row = row;
    }
  }
  return summary;
}

// A row's words a vector (as many of them as fit): a word the engine did
// not decide is unchanged, so each decided row is taken whole.
GridChanges TakeDecided(const uint64_t* alive, int stride, const uint8_t* decided, int first_row, int last_row,
                        const GridBits& before_grid, GridBits& grid) {
  const hn::CappedTag<uint64_t, GRID_WORDS> d;
  // A changed cell was born or died: two counts give all three.
  auto born = hn::Zero(d), died = hn::Zero(d), hash = hn::Zero(d);
  for (int row = first_row; row <= last_row; ++row) {
    if (decided[row] == 0)
      continue;
    for (size_t word = 0; word < GRID_WORDS; word += hn::Lanes(d)) {
      const auto after = hn::LoadU(d, alive + row * stride + word), before = hn::LoadU(d, before_grid.words[row] + word);
      const auto change = hn::Xor(after, before);
      const auto factors = hn::LoadU(d, FACTORS.of[row] + word);
      born = hn::Add(born, LaneCells(d, hn::AndNot(before, change)));
      died = hn::Add(died, LaneCells(d, hn::And(before, change)));
      hash = hn::Add(hash, hn::Sub(hn::Xor(after, factors), hn::Xor(before, factors)));
      hn::StoreU(after, d, grid.words[row] + word);
    }
  }
  GridChanges changes;
  const int born_cells = static_cast<int>(hn::GetLane(hn::SumOfLanes(d, born)));
  const int died_cells = static_cast<int>(hn::GetLane(hn::SumOfLanes(d, died)));
  changes.changed = born_cells + died_cells;
  changes.population = born_cells - died_cells;
  changes.hash = hn::GetLane(hn::SumOfLanes(d, hash));
  return changes;
}

} // namespace HWY_NAMESPACE
} // namespace grid_summary_target
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace grid_summary_target {
HWY_EXPORT(SummaryRows);
HWY_EXPORT(TakeDecided);
} // namespace grid_summary_target

GridSummary grid_summary(const GridBits& now, const GridBits& before) {
  return grid_summary_rows(now, before, 0, GRID_ROWS - 1);
}

GridSummary grid_summary_rows(const GridBits& now, const GridBits& before, int first_row, int last_row) {
  return HWY_DYNAMIC_DISPATCH(grid_summary_target::SummaryRows)(now, before, first_row, last_row);
}

GridChanges grid_take_decided(const uint64_t* alive, int stride, const uint8_t* decided, int first_row, int last_row,
                              const GridBits& before, GridBits& grid) {
  return HWY_DYNAMIC_DISPATCH(grid_summary_target::TakeDecided)(alive, stride, decided, first_row, last_row, before,
                                                                grid);
}
#endif
