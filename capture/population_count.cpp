// Compiled once per Highway target: foreach_target.h includes this file
// again for each of them.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "capture/population_count.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "capture/lane_cells-inl.h"
#include "capture/population_count.h"

HWY_BEFORE_NAMESPACE();
namespace population_count {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

using lane_cells::HWY_NAMESPACE::LaneCells;

PopulationCounts CountRows(const GridAliveChanges& rows, uint64_t (*taken)[GRID_ROW_WORDS]) {
  // At most a row's four words a vector.
  const hn::CappedTag<uint64_t, GRID_ROW_WORDS> d;
  auto born = hn::Zero(d), died = hn::Zero(d);
  for (int row = rows.first_row; row <= rows.last_row; ++row) {
    if (rows.row_words[row] == 0)
      continue;
    const uint64_t* now = rows.alive + row * rows.alive_stride;
    for (size_t word = 0; word < GRID_ROW_WORDS; word += hn::Lanes(d)) {
      const auto after = hn::LoadU(d, now + word), before = hn::LoadU(d, taken[row] + word);
      const auto changed = hn::Xor(after, before);
      born = hn::Add(born, LaneCells(d, hn::And(after, changed)));
      died = hn::Add(died, LaneCells(d, hn::And(before, changed)));
      hn::StoreU(after, d, taken[row] + word);
    }
  }
  return {static_cast<int>(hn::GetLane(hn::SumOfLanes(d, born))), static_cast<int>(hn::GetLane(hn::SumOfLanes(d, died)))};
}

} // namespace HWY_NAMESPACE
} // namespace population_count
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace population_count {
HWY_EXPORT(CountRows);
} // namespace population_count

// The dispatch macros name the functions from the namespace of their tables.
using namespace population_count;

PopulationCounts population_count_rows(const GridAliveChanges& rows, uint64_t (*taken)[GRID_ROW_WORDS]) {
  return HWY_DYNAMIC_DISPATCH(CountRows)(rows, taken);
}
#endif
