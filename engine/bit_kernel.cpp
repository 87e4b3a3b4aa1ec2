// Compiled once per Highway target: foreach_target.h includes this file
// again for each of them.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/bit_kernel.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include <cstring>
#include <utility>

#include "engine/bit_kernel.h"
#include "screen/view.h"

HWY_BEFORE_NAMESPACE();
namespace bit_kernel {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// At most 64 lanes, so that one word is a whole number of vectors.
using Bytes = hn::CappedTag<uint8_t, 64>;

// Neighbour weights in the order of the `neighbours` argument.
constexpr uint8_t WEIGHTS[8] = {128, 64, 32, 16, 8, 4, 2, 1};

// The lanes from `first` on of a word's cells, one lane a cell.
hn::Mask<Bytes> CellMask(Bytes d, uint64_t word, size_t first) {
  const uint64_t from_first = word >> first;
  uint8_t bits[8];
  std::memcpy(bits, &from_first, sizeof bits);
  return hn::LoadMaskBits(d, bits);
}

// A mask's lanes as the word's bits from `first` on.
uint64_t CellBits(Bytes d, hn::Mask<Bytes> mask, size_t first) {
  uint8_t bits[8] = {};
  hn::StoreMaskBits(d, mask, bits);
  uint64_t word;
  std::memcpy(&word, bits, sizeof word);
  const size_t lanes = hn::Lanes(d);
  return (lanes < 64 ? word & ((uint64_t{1} << lanes) - 1) : word) << first;
}

bool AnyUnused(const RuleBits& rule) {
  uint8_t any = 0;
  for (const uint8_t bits : rule.unused)
    any |= bits;
  return any != 0;
}

#if HWY_TARGET == HWY_SCALAR

bool BitOf(const uint8_t* bits, unsigned index) { return bits[index / 8] >> (index % 8) & 1; }

// The plain path: one cell at a time on 64-bit words.
struct Decider {
  explicit Decider(const RuleBits& rule) : rule(rule), any_unused(AnyUnused(rule)) {}

  uint64_t operator()(const uint64_t neighbours[8], uint64_t self, uint8_t genes[64], uint64_t& fresh) const {
    uint64_t lives = 0;
    fresh = 0;
    for (int i = 0; i < 64; ++i) {
      unsigned gene = 0;
      for (int n = 0; n < 8; ++n)
        gene |= static_cast<unsigned>(neighbours[n] >> i & 1) * WEIGHTS[n];
      genes[i] = static_cast<uint8_t>(gene);
      lives |= static_cast<uint64_t>(BitOf(rule.decisions, static_cast<unsigned>(self >> i & 1) * 256 + gene)) << i;
      fresh |= static_cast<uint64_t>(BitOf(rule.unused, gene)) << i;
    }
    return lives;
  }

  const RuleBits& rule;
  const bool any_unused; // once every gene is used, none is marked
};

#else

alignas(16) constexpr uint8_t BIT_OF[16] = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};

// The rule's bits as byte tables of 16 entries, looked up by bits 3 to 6 of
// a gene and chosen between by bit 7 (the first neighbour) and the cell's
// own state; the bit within the byte by bits 0 to 2.
struct Decider {
  using V = hn::Vec<Bytes>;

  explicit Decider(const RuleBits& rule)
      : dead_low(hn::LoadDup128(d, rule.decisions)), dead_high(hn::LoadDup128(d, rule.decisions + 16)),
        alive_low(hn::LoadDup128(d, rule.decisions + 32)), alive_high(hn::LoadDup128(d, rule.decisions + 48)),
        unused_low(hn::LoadDup128(d, rule.unused)), unused_high(hn::LoadDup128(d, rule.unused + 16)),
        bit_of(hn::LoadDup128(d, BIT_OF)), any_unused(AnyUnused(rule)) {}

  uint64_t operator()(const uint64_t neighbours[8], uint64_t self, uint8_t genes[64], uint64_t& fresh) const {
    uint64_t lives = 0;
    fresh = 0;
    for (size_t first = 0; first < 64; first += hn::Lanes(d)) {
      const auto first_alive = CellMask(d, neighbours[0], first);
      auto gene = hn::IfThenElseZero(first_alive, hn::Set(d, WEIGHTS[0]));
      [&]<size_t... N>(std::index_sequence<N...>) {
        ((gene = hn::Or(gene, hn::IfThenElseZero(CellMask(d, neighbours[N + 1], first), hn::Set(d, WEIGHTS[N + 1])))),
         ...);
      }(std::make_index_sequence<7>{});
      const auto low = hn::And(hn::ShiftRight<3>(gene), hn::Set(d, 15));
      const auto bit = hn::TableLookupBytes(bit_of, hn::And(gene, hn::Set(d, 7)));
      const auto if_dead = hn::IfThenElse(first_alive, hn::TableLookupBytes(dead_high, low), hn::TableLookupBytes(dead_low, low));
      const auto if_alive =
          hn::IfThenElse(first_alive, hn::TableLookupBytes(alive_high, low), hn::TableLookupBytes(alive_low, low));
      const auto chosen = hn::IfThenElse(CellMask(d, self, first), if_alive, if_dead);
      lives |= CellBits(d, hn::TestBit(chosen, bit), first);
      if (any_unused) {
        hn::StoreU(gene, d, genes + first);
        const auto unused =
            hn::IfThenElse(first_alive, hn::TableLookupBytes(unused_high, low), hn::TableLookupBytes(unused_low, low));
        fresh |= CellBits(d, hn::TestBit(unused, bit), first);
      }
    }
    return lives;
  }

  const Bytes d;
  const V dead_low, dead_high, alive_low, alive_high, unused_low, unused_high, bit_of;
  const bool any_unused; // once every gene is used, none is looked up
};

#endif

DecideChanges Decide(const DecidePass& pass, RuleBits& rule, int16_t* used) {
  // The unused bits the decider holds may be stale within the pass: a gene
  // is then marked twice, to the same effect.
  const Decider decide(rule);
  alignas(64) uint8_t genes[64];
  const uint64_t (*const alive)[PLANE_WORDS] = pass.alive;
  uint64_t (*const next_plane)[PLANE_WORDS] = pass.next;
  int next_change = 0, listed_change = 0, candidate_change = 0;
  for (int row = pass.first; row <= pass.last; ++row) {
    const uint64_t *up = &alive[row][1], *middle = &alive[row + 1][1], *down = &alive[row + 2][1];
    uint64_t* next = &next_plane[row + 1][1];
    uint8_t* listed_sizes = pass.listed[row];
    uint8_t* candidate_sizes = pass.candidates[row];
    const uint64_t interior = row > 0 && row < pass.rows - 1 ? WORD_ALL : 0;
    for (unsigned words = pass.words[row]; words != 0; words &= words - 1) {
      const int k = static_cast<int>(hwy::Num0BitsBelowLS1Bit_Nonzero32(words));
      const uint64_t neighbours[8] = {word_west(up, k),   up[k],   word_east(up, k),   word_east(middle, k),
                                      word_east(down, k), down[k], word_west(down, k), word_west(middle, k)};
      const uint64_t block = (neighbours[0] | neighbours[1] | neighbours[2] | neighbours[3] | neighbours[4] |
                              neighbours[5] | neighbours[6] | neighbours[7] | middle[k]) &
                             WORD_GRID[k];
      uint64_t decided = 0;
      if (block != 0) {
        uint64_t unused;
        const uint64_t lives = decide(neighbours, middle[k], genes, unused);
        decided = lives & block & WORD_INTERIOR[k] & interior;
        if (decide.any_unused) {
          for (uint64_t fresh = unused & block; fresh != 0; fresh &= fresh - 1) {
            const uint8_t gene = genes[hwy::Num0BitsBelowLS1Bit_Nonzero64(fresh)];
            used[gene] = 1;
            rule.unused[gene / 8] &= static_cast<uint8_t>(~(1u << (gene % 8)));
          }
        }
      }
      const int listed = static_cast<int>(hwy::PopCount(middle[k] | decided));
      const int candidates = static_cast<int>(hwy::PopCount(block));
      listed_change += listed - listed_sizes[k];
      candidate_change += candidates - candidate_sizes[k];
      listed_sizes[k] = static_cast<uint8_t>(listed);
      candidate_sizes[k] = static_cast<uint8_t>(candidates);
      next_change += static_cast<int>(hwy::PopCount(decided)) - static_cast<int>(hwy::PopCount(next[k]));
      next[k] = decided;
    }
  }
  return {next_change, listed_change, candidate_change};
}

void Draw(uint8_t* frame, const DrawnWord* words, int count) {
  const Bytes d;
  const auto live = hn::Set(d, COLOUR_DRAWN_LIVE), dead = hn::Set(d, COLOUR_HAS_LIVED);
  for (const DrawnWord* word = words; word != words + count; ++word) {
    for (size_t first = 0; first < 64; first += hn::Lanes(d)) {
      const auto colour = hn::IfThenElse(CellMask(d, word->alive, first), live, dead);
      hn::BlendedStore(colour, CellMask(d, word->drawn, first), d, frame + word->offset + first);
    }
  }
}

bool Pack(const uint8_t cells[64], uint64_t planes[3]) {
  const Bytes d;
  planes[0] = planes[1] = planes[2] = 0;
  auto stray = hn::Zero(d);
  const auto alive = hn::Set(d, 1), next = hn::Set(d, 2), lived = hn::Set(d, 8);
  const auto others = hn::Set(d, static_cast<uint8_t>(~(1 | 2 | 8)));
  for (size_t first = 0; first < 64; first += hn::Lanes(d)) {
    const auto bytes = hn::LoadU(d, cells + first);
    planes[0] |= CellBits(d, hn::TestBit(bytes, alive), first);
    planes[1] |= CellBits(d, hn::TestBit(bytes, next), first);
    planes[2] |= CellBits(d, hn::TestBit(bytes, lived), first);
    stray = hn::Or(stray, hn::And(bytes, others));
  }
  return hn::AllTrue(d, hn::Eq(stray, hn::Zero(d)));
}

void Unpack(const uint64_t planes[3], uint8_t cells[64]) {
  const Bytes d;
  const auto alive = hn::Set(d, 1), next = hn::Set(d, 2), lived = hn::Set(d, 8);
  for (size_t first = 0; first < 64; first += hn::Lanes(d)) {
    const auto bytes = hn::Or(hn::Or(hn::IfThenElseZero(CellMask(d, planes[0], first), alive),
                                     hn::IfThenElseZero(CellMask(d, planes[1], first), next)),
                              hn::IfThenElseZero(CellMask(d, planes[2], first), lived));
    hn::StoreU(bytes, d, cells + first);
  }
}

int64_t Target() { return HWY_TARGET; }

} // namespace HWY_NAMESPACE
} // namespace bit_kernel
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace bit_kernel {

HWY_EXPORT(Decide);
HWY_EXPORT(Draw);
HWY_EXPORT(Pack);
HWY_EXPORT(Unpack);
HWY_EXPORT(Target);

} // namespace bit_kernel

// The dispatch macros name the functions from the namespace of their tables.
using namespace bit_kernel;

DecideChanges bit_kernel_decide(const DecidePass& pass, RuleBits& rule, int16_t used[256]) {
  return HWY_DYNAMIC_DISPATCH(Decide)(pass, rule, used);
}

void bit_kernel_draw(uint8_t* frame, const DrawnWord* words, int count) {
  HWY_DYNAMIC_DISPATCH(Draw)(frame, words, count);
}

bool bit_kernel_pack(const uint8_t cells[64], uint64_t planes[3]) {
  return HWY_DYNAMIC_DISPATCH(Pack)(cells, planes);
}

void bit_kernel_unpack(const uint64_t planes[3], uint8_t cells[64]) {
  HWY_DYNAMIC_DISPATCH(Unpack)(planes, cells);
}

int64_t bit_kernel_compiled_targets() { return HWY_TARGETS; }

const char* bit_kernel_target_name() { return hwy::TargetName(HWY_DYNAMIC_DISPATCH(Target)()); }

#endif
