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

// A row's words a vector (as many of them as fit): a word the generation
// before already held is taken again, changing nothing counted.
GridChanges TakeRows(const uint64_t* alive, int stride, int first_row, int last_row, const GridBits& before_grid,
                     GridBits& grid) {
  const hn::CappedTag<uint64_t, GRID_WORDS> d;
  auto changed = hn::Zero(d), hash = hn::Zero(d);
  for (int row = first_row; row <= last_row; ++row) {
    for (size_t word = 0; word < GRID_WORDS; word += hn::Lanes(d)) {
      const auto after = hn::LoadU(d, alive + row * stride + word), before = hn::LoadU(d, before_grid.words[row] + word);
      const auto factors = hn::LoadU(d, FACTORS.of[row] + word);
      changed = hn::Add(changed, LaneCells(d, hn::Xor(after, before)));
      hash = hn::Add(hash, hn::Sub(hn::Xor(after, factors), hn::Xor(before, factors)));
      hn::StoreU(after, d, grid.words[row] + word);
    }
  }
  GridChanges changes;
  changes.changed = static_cast<int>(hn::GetLane(hn::SumOfLanes(d, changed)));
  changes.hash = hn::GetLane(hn::SumOfLanes(d, hash));
  return changes;
}

} // namespace HWY_NAMESPACE
} // namespace grid_summary_target
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace grid_summary_target {
HWY_EXPORT(SummaryRows);
HWY_EXPORT(TakeRows);
} // namespace grid_summary_target

GridSummary grid_summary(const GridBits& now, const GridBits& before) {
  return grid_summary_rows(now, before, 0, GRID_ROWS - 1);
}

GridSummary grid_summary_rows(const GridBits& now, const GridBits& before, int first_row, int last_row) {
  return HWY_DYNAMIC_DISPATCH(grid_summary_target::SummaryRows)(now, before, first_row, last_row);
}

GridChanges grid_take_rows(const uint64_t* alive, int stride, int first_row, int last_row, const GridBits& before,
                           GridBits& grid) {
  return HWY_DYNAMIC_DISPATCH(grid_summary_target::TakeRows)(alive, stride, first_row, last_row, before, grid);
}
#endif
