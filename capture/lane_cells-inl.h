// The live cells of each 64-bit lane of a vector of grid words, for the
// modules compiled once per Highway target (include it after
// hwy/highway.h, from within such a module). Counted a byte at a time and
// the eight bytes summed, but where one instruction counts a whole lane
// (AVX-512's later extensions) or a lane is the only byte there is.
#if defined(TESSORA_LANE_CELLS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef TESSORA_LANE_CELLS_INL_H_
#undef TESSORA_LANE_CELLS_INL_H_
#else
#define TESSORA_LANE_CELLS_INL_H_
#endif

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace lane_cells {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

template <class D> HWY_INLINE hn::Vec<D> LaneCells(D d, hn::Vec<D> bits) {
#if HWY_TARGET == HWY_SCALAR || HWY_TARGET == HWY_AVX3_DL
  (void)d;
  return hn::PopulationCount(bits);
#else
  const hn::Repartition<uint8_t, decltype(d)> bytes;
  return hn::SumsOf8(hn::PopulationCount(hn::BitCast(bytes, bits)));
#endif
}

} // namespace HWY_NAMESPACE
} // namespace lane_cells
HWY_AFTER_NAMESPACE();

#endif
