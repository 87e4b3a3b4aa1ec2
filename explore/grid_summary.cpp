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

using lane_cells::HWY_NAMESPACE::LaneCells;

// A row's words a vector (as many of them as fit): a word the generation
// before already held is taken again, changing nothing counted.
GridChanges TakeRows(const uint64_t* alive, int stride, int first_row, int last_row, const GridBits& before_grid,
                     GridBits& grid) {
  const hn::CappedTag<uint64_t, GRID_WORDS> d;
  const size_t lanes = hn::Lanes(d);
  // The vectors of a row's first and last words (one and the same where a
  // vector holds the whole row).
  auto changed = hn::Zero(d), hash = hn::Zero(d), west = hn::Zero(d), east = hn::Zero(d);
  for (int row = first_row; row <= last_row; ++row) {
    for (size_t word = 0; word < GRID_WORDS; word += lanes) {
      const auto after = hn::LoadU(d, alive + row * stride + word), before = hn::LoadU(d, before_grid.words[row] + word);
      const auto factors = hn::LoadU(d, FACTORS.of[row] + word);
      changed = hn::Add(changed, LaneCells(d, hn::Xor(after, before)));
      hash = hn::Add(hash, hn::Sub(hn::Xor(after, factors), hn::Xor(before, factors)));
      if (word == 0)
        west = hn::Or(west, after);
      if (word + lanes >= GRID_WORDS)
        east = hn::Or(east, after);
      hn::StoreU(after, d, grid.words[row] + word);
    }
  }
  GridChanges changes;
  changes.changed = static_cast<int>(hn::GetLane(hn::SumOfLanes(d, changed)));
  changes.hash = hn::GetLane(hn::SumOfLanes(d, hash));
  changes.west = hn::GetLane(west);
  changes.east = hn::ExtractLane(east, lanes - 1);
  return changes;
}

} // namespace HWY_NAMESPACE
} // namespace grid_summary_target
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace grid_summary_target {
HWY_EXPORT(TakeRows);
} // namespace grid_summary_target

GridChanges grid_take_rows(const uint64_t* alive, int stride, int first_row, int last_row, const GridBits& before,
                           GridBits& grid) {
  return HWY_DYNAMIC_DISPATCH(grid_summary_target::TakeRows)(alive, stride, first_row, last_row, before, grid);
}
#endif
