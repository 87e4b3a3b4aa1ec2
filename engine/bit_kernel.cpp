// Compiled once per Highway target: foreach_target.h includes this file
// again for each of them.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/bit_kernel.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "engine/bit_kernel.h"
#include "engine/grid_view.h"

HWY_BEFORE_NAMESPACE();
namespace bit_kernel {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// At most 64 lanes, so that one word is a whole number of vectors.
using Bytes = hn::CappedTag<uint8_t, 64>;

#if HWY_TARGET == HWY_WASM
// Highway 1.0.3 looks WebAssembly's bytes up one at a time (for a browser
// bug fixed since 2021): there the instruction itself is used, on
// Highway's vectors. An index of 16 or more gives 0.
template <class V, class VI>
HWY_INLINE VI LookupBytes(V table, VI index) {
  return VI{wasm_i8x16_swizzle(table.raw, index.raw)};
}
#elif HWY_TARGET != HWY_SCALAR
// An index below 16 reads the table, one with bit 7 set gives 0.
template <class V, class VI>
HWY_INLINE VI LookupBytes(V table, VI index) {
  return hn::TableLookupBytesOr0(table, index);
}
#endif

#if (HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX3) || HWY_TARGET == HWY_SCALAR
// The lanes from `first` on of a word's cells, one lane a cell: with
// AVX-512 a mask is the bits themselves.
hn::Mask<Bytes> CellMask(Bytes d, uint64_t word, size_t first) {
  const uint64_t from_first = word >> first;
  uint8_t bits[8];
  std::memcpy(bits, &from_first, sizeof bits);
  return hn::LoadMaskBits(d, bits);
}
#else
// Lane i takes byte i / 8 of a word, which every 16 bytes of the vector
// hold for the lookups, and tests its bit i % 8.
alignas(64) constexpr std::array<uint8_t, 64> BYTE_OF_CELL = [] {
  std::array<uint8_t, 64> byte{};
  for (size_t i = 0; i < 64; ++i)
    byte[i] = static_cast<uint8_t>(i / 8);
  return byte;
}();
alignas(64) constexpr std::array<uint8_t, 64> BIT_OF_CELL = [] {
  std::array<uint8_t, 64> bit{};
  for (size_t i = 0; i < 64; ++i)
    bit[i] = static_cast<uint8_t>(1u << i % 8);
  return bit;
}();

// The lanes from `first` on of a word's cells, one lane a cell. The word
// itself is spread over the lanes, not the part from `first` on, so that
// the vectors of one word share that.
hn::Mask<Bytes> CellMask(Bytes d, uint64_t word, size_t first) {
  const auto bits = hn::BitCast(d, hn::Set(hn::Repartition<uint64_t, Bytes>(), word));
  return hn::TestBit(LookupBytes(bits, hn::Load(d, &BYTE_OF_CELL[first])), hn::Load(d, &BIT_OF_CELL[first]));
}
#endif

// A mask's lanes as the word's bits from `first` on.
uint64_t CellBits(Bytes d, hn::Mask<Bytes> mask, size_t first) {
  uint8_t bits[8] = {};
  hn::StoreMaskBits(d, mask, bits);
  uint64_t word;
  std::memcpy(&word, bits, sizeof word);
  const size_t lanes = hn::Lanes(d);
  return (lanes < 64 ? word & ((uint64_t{1} << lanes) - 1) : word) << first;
}

// One word of a row as the blocks of the rows above, below and its own
// read it: the west, middle and east cells of each of its 64 columns, as a
// byte for each column holding their triplet, and with AVX-512's byte
// instructions a second one holding it as the row above's part of a
// block's byte number; the rare marking of fresh genes reads the cells
// again. The plain path keeps the cells as words, and whether any of the
// three is alive.
#if HWY_TARGET != HWY_SCALAR
// The vectors a word's 64 cells take, one lane a cell. Their loops are
// unrolled whole, so that the vectors stay in registers rather than arrays
// on the stack.
constexpr size_t CHUNKS = 64 / hn::MaxLanes(Bytes());
#endif
#ifndef CHUNKS_UNROLLED
#define CHUNKS_UNROLLED _Pragma("GCC unroll 4")
#endif

struct Cells {
  uint64_t west, middle, east;
};

HWY_INLINE Cells ReadCells(const uint64_t* row, int k) { return {word_west(row, k), row[k], word_east(row, k)}; }

#if HWY_TARGET == HWY_AVX3_DL
struct RowWord {
  hn::Vec<Bytes> triplets, as_above;
};
#elif HWY_TARGET == HWY_SCALAR
struct RowWord : Cells {
  uint64_t spread; // any of the three alive
};
#else
struct RowWord {
  hn::Vec<Bytes> triplets[CHUNKS];
};
#endif

#if HWY_TARGET == HWY_SCALAR

bool BitOf(const uint8_t* bits, unsigned index) { return bits[index / 8] >> (index % 8) & 1; }

// The plain path: one cell at a time on 64-bit words.
struct Decider {
  explicit Decider(const RuleBits& rule) : rule(rule), any_unused(rule.unused_genes > 0) {}

  // The unused bits as Mark left them: read where they are.
  void Refresh(const RuleBits& now) { any_unused = now.unused_genes > 0; }

  HWY_INLINE void Prepare(const uint64_t* row, int k, RowWord& word) const {
    static_cast<Cells&>(word) = ReadCells(row, k);
    word.spread = word.west | word.middle | word.east;
  }

  static unsigned Triplet(const RowWord& word, int i) {
    return static_cast<unsigned>((word.west >> i & 1) | (word.middle >> i & 1) << 1 | (word.east >> i & 1) << 2);
  }

  uint64_t Lives(const RowWord& above, const RowWord& own, const RowWord& below, uint64_t& fresh,
                 uint64_t& block) const {
    block = above.spread | own.spread | below.spread;
    uint64_t lives = 0;
    fresh = 0;
    for (int i = 0; i < 64; ++i) {
      const unsigned block = Triplet(above, i) << 6 | Triplet(own, i) << 3 | Triplet(below, i);
      lives |= static_cast<uint64_t>(BitOf(rule.decisions, block)) << i;
      fresh |= static_cast<uint64_t>(BitOf(rule.unused, block)) << i;
    }
    return lives;
  }

  const RuleBits& rule;
  bool any_unused; // once every gene is used, none is marked
};

#elif HWY_TARGET == HWY_AVX3_DL

// A byte's bits start `back` columns before its west cell.
constexpr std::array<uint8_t, 64> Starts(int back) {
  std::array<uint8_t, 64> at{};
  for (int i = 0; i < 64; ++i)
    at[i] = static_cast<uint8_t>(((i < 32 ? i : i - 2) - back) & 63);
  return at;
}
alignas(64) constexpr std::array<uint8_t, 64> LOW_AT = Starts(0), HIGH_AT = Starts(3);
// Bit j % 8 for any j: the permute reads six bits, the triplet three.
alignas(64) constexpr std::array<uint8_t, 64> BIT_OF = [] {
  std::array<uint8_t, 64> bit{};
  for (int j = 0; j < 64; ++j)
    bit[j] = static_cast<uint8_t>(1u << (j % 8));
  return bit;
}();

// The rule's 64 bytes are one table, looked up by a block's byte number in
// one instruction that permutes a register's bytes; the bit within the
// byte is the row below's triplet. A word's triplets come straight from
// its bits, each byte taking eight consecutive bits of a 64-bit lane, and
// its west and east cells from shifts that bring in the edge bit of the
// word beside. Highway has none of these instructions as an operation, so
// they are used on its vectors' registers.
struct Decider {
  using V = hn::Vec<Bytes>;

  explicit Decider(const RuleBits& rule)
      : decisions(hn::LoadU(d, rule.decisions)), unused(hn::LoadU(d, rule.unused)), bit_of(hn::Load(d, BIT_OF.data())),
        low_at(hn::Load(d, LOW_AT.data())), high_at(hn::Load(d, HIGH_AT.data())), any_unused(rule.unused_genes > 0) {}

  // Byte i takes the bits of its row from column i - 1 on: its triplet in
  // bits 0-2 (`triplets`), or from column i - 4 on, with its triplet in
  // bits 3-5 (`as_above`). Bit j of the west cells is column j - 1, of the
  // east cells column j + 1: the low 32 bytes read the west cells, the high
  // 32 the east ones, so that no byte needs a bit from beyond its word.
  HWY_INLINE void Prepare(const uint64_t* row, int k, RowWord& word) const {
    const __m512i before = _mm512_set1_epi64(static_cast<long long>(row[k - 1])),
                  at = _mm512_set1_epi64(static_cast<long long>(row[k])),
                  after = _mm512_set1_epi64(static_cast<long long>(row[k + 1]));
    // The west cells in the low four lanes, the east ones in the high four.
    const __m512i bits = _mm512_mask_shrdi_epi64(_mm512_shldi_epi64(at, before, 1), 0xF0, at, after, 1);
    word.triplets = V{_mm512_multishift_epi64_epi8(low_at.raw, bits)};
    word.as_above = V{_mm512_multishift_epi64_epi8(high_at.raw, bits)};
  }

  // The unused bits as Mark left them.
  void Refresh(const RuleBits& rule) {
    unused = hn::LoadU(d, rule.unused);
    any_unused = rule.unused_genes > 0;
  }

  HWY_INLINE uint64_t Look(V table, V number, V bit) const {
    return CellBits(d, hn::TestBit(V{_mm512_permutexvar_epi8(number.raw, table.raw)}, bit), 0);
  }

  // The permutes read the low six bits of each byte.
  HWY_INLINE uint64_t Lives(const RowWord& above, const RowWord& own, const RowWord& below, uint64_t& fresh,
                            uint64_t& block) const {
    const auto number = hn::Or(hn::And(above.as_above, hn::Set(d, 0x38)), hn::And(own.triplets, hn::Set(d, 7)));
    block = CellBits(d, hn::Ne(hn::Or(number, hn::And(below.triplets, hn::Set(d, 7))), hn::Zero(d)), 0);
    const V bit{_mm512_permutexvar_epi8(below.triplets.raw, bit_of.raw)};
    fresh = any_unused ? Look(unused, number, bit) : 0;
    return Look(decisions, number, bit);
  }

  const Bytes d;
  const V decisions;
  V unused;
  const V bit_of, low_at, high_at;
  bool any_unused; // once every gene is used, none is looked up
};

#else

// The rule's 64 bytes as four tables of 16, looked up by the low four bits
// of a block's byte number (the row above's west cell and the own row's
// triplet) and chosen between by its N and NE cells; the bit within the
// byte is the row below's triplet. The N cell is bit 7 of the index, with
// which a byte lookup gives 0, so that of the two tables with and without
// N cell the OR of their lookups, one by the index and one by the index
// with bit 7 inverted, is the one the cell reads; the NE cell picks
// between the two pairs.
//
// A word's triplets come from shifts of its bits rather than from
// expanding each bit to a byte: shifted right by p, the bits that start
// one column west of the word have in byte j's low three bits the triplet
// of column 8j + p. The lanes hold the eight shifts one after another, so
// that lane 8p + j is column 8j + p: each lane's result takes bit p of a
// byte j of its own, and the OR of the eight shifts' words is the row's.
alignas(16) constexpr uint8_t BIT_OF[16] = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
alignas(16) constexpr uint8_t BUT_EMPTY[16] = {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr uint8_t TRIPLET = 7, NORTH = 128;
// A triplet as the row above's part of the index: its west cell in bit 3,
// N in bit 7, and NE in bit 6, which the lookups do not read.
alignas(16) constexpr std::array<uint8_t, 16> AS_ABOVE = [] {
  std::array<uint8_t, 16> as{};
  for (unsigned t = 0; t < 16; ++t)
    as[t] = static_cast<uint8_t>((t & 1) << 3 | (t & 2) << 6 | (t & 4) << 4);
  return as;
}();

// The 64-bit lanes of a word's vectors: lane i is the shift by i.
using Shifts = hn::Repartition<uint64_t, Bytes>;
constexpr size_t SHIFT_LANES = hn::MaxLanes(Shifts());
alignas(64) constexpr std::array<uint64_t, 8> SHIFT_BY = {0, 1, 2, 3, 4, 5, 6, 7};
alignas(64) constexpr std::array<uint64_t, 8> SHIFT_BACK = {63, 62, 61, 60, 59, 58, 57, 56};
// Lane 8p + j: the bit of column 8j + p in its byte j of the word.
alignas(64) constexpr std::array<uint8_t, 64> SHIFT_BIT = [] {
  std::array<uint8_t, 64> bit{};
  for (size_t lane = 0; lane < 64; ++lane)
    bit[lane] = static_cast<uint8_t>(1u << lane / 8);
  return bit;
}();

struct Decider {
  using V = hn::Vec<Bytes>;
  using M = hn::Mask<Bytes>;

  // Without the bit of the block with no live cell, which is neither
  // decided nor marked: so the cells need no test of their blocks.
  struct Tables {
    Tables(Bytes d, const uint8_t* bits)
        : none(hn::And(hn::LoadDup128(d, bits), hn::LoadDup128(d, BUT_EMPTY))), north(hn::LoadDup128(d, bits + 16)),
          north_east(hn::LoadDup128(d, bits + 32)), both(hn::LoadDup128(d, bits + 48)) {}
    V none, north, north_east, both;
  };

  // A block's byte number as the lookups read it: `index` its low four bits
  // and N cell (bit 7), `flipped` the same with N inverted, `north_east`
  // its NE cell.
  struct Number {
    V index, flipped;
    M north_east;
  };

  explicit Decider(const RuleBits& rule)
      : decisions(d, rule.decisions), unused(d, rule.unused), bit_of(hn::LoadDup128(d, BIT_OF)),
        as_above(hn::LoadDup128(d, AS_ABOVE.data())), any_unused(rule.unused_genes > 0) {}

  // Whether chunk n's shifts reach past bit 63 of the word: those by 6 and
  // 7 alone, whose top byte's triplet ends at bit 64 or 65.
  static constexpr bool ReachesHigh(size_t n) { return (n + 1) * SHIFT_LANES > 6; }

  // Bit i of `low` is column i - 1 of the word, and `high` goes on from
  // bit 64, shifted one further left, so that every shift is below 64.
  HWY_INLINE void Prepare(const uint64_t* row, int k, RowWord& word) const {
    const uint64_t low = word_west(row, k), high = (row[k] >> 63 | row[k + 1] << 1) << 1;
    const Shifts ds;
    const auto triplet = hn::Set(d, TRIPLET);
    if constexpr (SHIFT_LANES >= 4) {
      // Shifted by the lanes' own counts.
      const auto lows = hn::Set(ds, low), highs = hn::Set(ds, high);
      CHUNKS_UNROLLED
      for (size_t n = 0; n < CHUNKS; ++n) {
        auto shifted = hn::Shr(lows, hn::LoadU(ds, &SHIFT_BY[n * SHIFT_LANES]));
        if (ReachesHigh(n))
          shifted = hn::Or(shifted, hn::Shl(highs, hn::LoadU(ds, &SHIFT_BACK[n * SHIFT_LANES])));
        word.triplets[n] = hn::And(hn::BitCast(d, shifted), triplet);
      }
    } else {
      // Two lanes, with no shift by lane below AVX2: the shifts by 0 and 1,
      // then all of them by 2, 4 and 6.
      const auto lows = hn::InterleaveLower(ds, hn::Set(ds, low), hn::Set(ds, low >> 1 | high << 62));
      const auto highs = hn::InterleaveLower(ds, hn::Set(ds, high), hn::Set(ds, high >> 1 & ~uint64_t{1}));
      CHUNKS_UNROLLED
      for (size_t n = 0; n < CHUNKS; ++n) {
        const int by = static_cast<int>(2 * n);
        auto shifted = hn::ShiftRightSame(lows, by);
        if (ReachesHigh(n))
          shifted = hn::Or(shifted, hn::ShiftLeftSame(highs, 63 - by));
        word.triplets[n] = hn::And(hn::BitCast(d, shifted), triplet);
      }
    }
  }

  // The unused bits as Mark left them.
  void Refresh(const RuleBits& rule) {
    unused = Tables(d, rule.unused);
    any_unused = rule.unused_genes > 0;
  }

  // The bytes of a table the lanes' byte numbers name.
  HWY_INLINE V Look(const Tables& table, const Number& number) const {
    const auto no_north_east = hn::Or(LookupBytes(table.none, number.index), LookupBytes(table.north, number.flipped));
    const auto with_north_east =
        hn::Or(LookupBytes(table.north_east, number.index), LookupBytes(table.both, number.flipped));
    return hn::IfThenElse(number.north_east, with_north_east, no_north_east);
  }

  // The bits of the row below's triplets in their bytes.
  HWY_INLINE V BitOf(const RowWord& below, size_t n) const { return LookupBytes(bit_of, below.triplets[n]); }

  // The bit of each cell in its lane, as Columns gathers them.
  HWY_INLINE V InColumns(M cells, size_t n) const {
    return hn::IfThenElseZero(cells, hn::Load(d, &SHIFT_BIT[n * hn::Lanes(d)]));
  }

  // The byte numbers of the blocks of the lanes of chunk n.
  HWY_INLINE Number NumberOf(const RowWord& above, const RowWord& own, size_t n) const {
    const V whole = hn::Or(own.triplets[n], LookupBytes(as_above, above.triplets[n]));
#if HWY_ARCH_X86 && HWY_TARGET <= HWY_SSSE3
    const V index = whole; // the lookups read bits 0-3 and 7 alone
#else
    const V index = hn::And(whole, hn::Set(d, 15 | NORTH)); // bits 4 to 6 would give 0
#endif
    // The NE cell, bit 6, as the sign of a byte, tested once for both
    // tables.
    const hn::RebindToSigned<Bytes> di;
    const auto north_east = hn::Lt(hn::BitCast(di, hn::Add(whole, whole)), hn::Zero(di));
    return {index, hn::Xor(index, hn::Set(d, NORTH)), hn::RebindMask(d, north_east)};
  }

  // Still-unused genes are looked up in every lane, but only a word that
  // finds one (few do) gathers its lanes into cells. Whether any is left
  // is tested once for the word, not in each of its vectors.
  HWY_INLINE uint64_t Lives(const RowWord& above, const RowWord& own, const RowWord& below, uint64_t& fresh,
                            uint64_t& block) const {
    return any_unused ? LivesLooking<true>(above, own, below, fresh, block)
                      : LivesLooking<false>(above, own, below, fresh, block);
  }

  template <bool looking>
  HWY_INLINE uint64_t LivesLooking(const RowWord& above, const RowWord& own, const RowWord& below, uint64_t& fresh,
                                   uint64_t& block) const {
    block = WORD_ALL;
    auto lives = hn::Zero(d), any = hn::Zero(d);
    V unused_bits[CHUNKS];
    CHUNKS_UNROLLED
    for (size_t n = 0; n < CHUNKS; ++n) {
      const Number number = NumberOf(above, own, n);
      const V bit = BitOf(below, n);
      if constexpr (looking) {
        unused_bits[n] = hn::And(Look(unused, number), bit);
        any = hn::Or(any, unused_bits[n]);
      }
      lives = hn::Or(lives, InColumns(hn::TestBit(Look(decisions, number), bit), n));
    }
    fresh = 0;
    if (looking && !hn::AllTrue(d, hn::Eq(any, hn::Zero(d)))) {
      auto cells = hn::Zero(d);
      for (size_t n = 0; n < CHUNKS; ++n)
        cells = hn::Or(cells, InColumns(hn::Ne(unused_bits[n], hn::Zero(d)), n));
      fresh = Columns(cells);
    }
    return Columns(lives);
  }

  // The cells of the lanes as bits of the word: lane 8p + j holds bit p of
  // the word's byte j, and the other lanes of that byte zeros.
  HWY_INLINE static uint64_t Columns(V lanes) {
    const Shifts ds;
    // The lanes of each shift have bits of their own: their sum is their OR.
    return hn::GetLane(hn::SumOfLanes(ds, hn::BitCast(ds, lanes)));
  }

  const Bytes d;
  const Tables decisions;
  Tables unused;
  const V bit_of, as_above;
  bool any_unused; // once every gene is used, none is looked up
};

#endif

// The cells of `drawn` into 64 consecutive frame bytes, in the colour a
// step draws them: live where `alive` says, else as having lived. With
// AVX-512 in one masked store; below it the bytes are read, blended and
// written back whole, since a masked store of bytes is a loop of single
// ones there.
HWY_INLINE void Draw(uint8_t* bytes, uint64_t drawn, uint64_t alive) {
  const Bytes d;
  CHUNKS_UNROLLED
  for (size_t first = 0; first < 64; first += hn::Lanes(d)) {
    const auto colour = hn::IfThenElse(CellMask(d, alive, first), hn::Set(d, COLOUR_DRAWN_LIVE), hn::Set(d, COLOUR_HAS_LIVED));
#if HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX3
    hn::BlendedStore(colour, CellMask(d, drawn, first), d, bytes + first);
#else
    hn::StoreU(hn::IfThenElse(CellMask(d, drawn, first), colour, hn::LoadU(d, bytes + first)), d, bytes + first);
#endif
  }
}

// The genes of the cells set in `fresh` of word k, unused as the decider
// last read them, are used now; the decider then reads them again. A gene
// that two of the cells share is passed by the second time. The cells are
// read here from the rows above, own and below, rather than kept by the
// loop that decides, for this rare case.
HWY_NOINLINE void Mark(uint64_t fresh, const uint64_t* above, const uint64_t* own, const uint64_t* below, int k,
                       RuleBits& rule, int16_t* used) {
  const Cells up = ReadCells(above, k), at = ReadCells(own, k), down = ReadCells(below, k);
  for (; fresh != 0; fresh &= fresh - 1) {
    const int i = static_cast<int>(hwy::Num0BitsBelowLS1Bit_Nonzero64(fresh));
    const auto cell = [i](uint64_t word, int weight) { return static_cast<int>(word >> i & 1) * weight; };
    const int gene = cell(up.west, NEIGHBOUR_NW) | cell(up.middle, NEIGHBOUR_N) | cell(up.east, NEIGHBOUR_NE) |
                     cell(at.east, NEIGHBOUR_E) | cell(down.east, NEIGHBOUR_SE) | cell(down.middle, NEIGHBOUR_S) |
                     cell(down.west, NEIGHBOUR_SW) | cell(at.west, NEIGHBOUR_W);
    used[gene] = 1;
    const int dead = gene_block(gene, false), alive = gene_block(gene, true);
    if ((rule.unused[dead / 8] >> (dead % 8) & 1) == 0)
      continue; // marked already in this sweep
    --rule.unused_genes;
    for (const int block : {dead, alive})
      rule.unused[block / 8] &= static_cast<uint8_t>(~(1u << (block % 8)));
  }
}

// A row's four words, as vectors of up to four lanes.
using RowWords = hn::CappedTag<uint64_t, 4>;

// A mask of at most four lanes as the bits of their words.
HWY_INLINE unsigned WordBits(RowWords d, hn::Mask<RowWords> mask) {
  uint8_t bits[8] = {};
  hn::StoreMaskBits(d, mask, bits);
  return bits[0];
}

// With a row's four words in one vector, the change beside each word: lane
// k takes word k + 1's from its west edge cell and word k - 1's from its
// east one.
alignas(32) constexpr uint64_t EAST_OF[4] = {1, 2, 3, 0}, WEST_OF[4] = {0, 0, 1, 2};
alignas(32) constexpr uint64_t EAST_EDGE[4] = {1, 1, 1, 0};
alignas(32) constexpr uint64_t WEST_EDGE[4] = {0, uint64_t{1} << 63, uint64_t{1} << 63, uint64_t{1} << 63};

// The words set in a row's set of them, k in bits 16i to 16i + 1 of the
// i-th of them.
constexpr std::array<uint64_t, 16> SET_WORDS = [] {
  std::array<uint64_t, 16> set{};
  for (unsigned words = 0; words < 16; ++words) {
    int i = 0;
    for (unsigned k = 0; k < 4; ++k)
      if (words >> k & 1)
        set[words] |= uint64_t{k} << (16 * i++);
  }
  return set;
}();

// Appends the words of a row's set of them to a list of 4 * row + k: four
// entries are written, as many kept as the set has words.
HWY_INLINE void ListWords(uint16_t* list, int& count, int row, unsigned words) {
  const uint64_t entries = static_cast<uint64_t>(row) * 0x0004000400040004u | SET_WORDS[words];
  std::memcpy(&list[count], &entries, sizeof entries);
  count += static_cast<int>(hwy::PopCount(words));
}

// What a sweep lists as it goes, kept apart from its counters: no store
// into these arrays can then reach a counter, and the compiler keeps those
// in registers.
struct SweepLists {
  RowWord words[3][4];                     // RunWhole: the rows above, own and below
  uint16_t listed[STEP_ROWS_MAX * 4 + 4];  // Run: the words to decide, 4 * row + k
  uint16_t to_draw[STEP_ROWS_MAX * 4 + 4]; // the words to draw, 4 * row + k
  uint64_t drawn[STEP_ROWS_MAX][4];        // their cells to draw, by row and word
  uint64_t becomes[STEP_ROWS_MAX][4];      // and which of those are alive
};

// The state of one sweep: a local of the call, whose address nothing
// outside it takes, so that the compiler may keep it in registers across
// the stores to the frame.
class Sweep {
public:
  Sweep(const StepPass& pass, RuleBits& rule, int16_t* used, SweepLists& lists)
      : pass_(pass), rows_(Rows(pass)), draw_rows_(DrawRows(pass)), rule_(rule), used_(used), lists_(lists) {}

  // Applies the row's words where the pass says, listing those to draw as
  // it says. Returns the words of the row whose cells changed, with the
  // word beside one whose edge cell changed.
  HWY_INLINE unsigned Apply(int row) {
    if (pass_.words[row] == 0)
      return 0;
    uint64_t* const alive = &pass_.alive[row + 1][1];
    const uint64_t* const next = &pass_.next[row + 1][1];
    uint64_t* const lived = &pass_.lived[row + 1][1];
    const RowWords d;
    const bool drawing = row >= draw_rows_.first && row <= draw_rows_.second;
    unsigned changed = 0, to_draw = 0;
    for (size_t k = 0; k < 4; k += hn::Lanes(d)) {
      const auto was = hn::LoadU(d, alive + k), now = hn::LoadU(d, next + k), change = hn::Xor(was, now);
      hn::StoreU(now, d, alive + k);
      hn::StoreU(hn::Or(hn::LoadU(d, lived + k), now), d, lived + k);
      if constexpr (hn::MaxLanes(d) == 4) {
        const auto east =
            hn::And(hn::TableLookupLanes(change, hn::SetTableIndices(d, EAST_OF)), hn::Load(d, EAST_EDGE));
        const auto west =
            hn::And(hn::TableLookupLanes(change, hn::SetTableIndices(d, WEST_OF)), hn::Load(d, WEST_EDGE));
        changed = WordBits(d, hn::Ne(hn::Or(change, hn::Or(east, west)), hn::Zero(d)));
      } else {
        changed |= WordBits(d, hn::Ne(change, hn::Zero(d))) << k |
                   WordBits(d, hn::TestBit(change, hn::Set(d, 1))) << k >> 1 |
                   WordBits(d, hn::TestBit(change, hn::Set(d, uint64_t{1} << 63))) << (k + 1);
      }
      if (drawing) {
        const auto draw = hn::And(pass_.draw_changed ? change : hn::Or(was, now), hn::LoadU(d, pass_.window + k));
        hn::StoreU(draw, d, &lists_.drawn[row][k]);
        hn::StoreU(now, d, &lists_.becomes[row][k]);
        to_draw |= WordBits(d, hn::Ne(draw, hn::Zero(d))) << k;
      }
    }
    ListWords(lists_.to_draw, draws_, row, to_draw);
    return changed & ALL_WORDS;
  }

  // Draws the words Apply listed, in one loop after the sweep's rows rather
  // than a loop of one to four words in each.
  HWY_INLINE void DrawListed() {
    result_.drew = draws_ != 0;
    for (int i = 0; i < draws_; ++i) {
      const int row = lists_.to_draw[i] >> 2, k = lists_.to_draw[i] & 3;
      const uint64_t drawn = lists_.drawn[row][k], becomes = lists_.becomes[row][k];
      const int32_t at = pass_.frame_at[row][k];
      if (at >= 0)
        Draw(pass_.frame + at, drawn, becomes);
      else
        pass_.drawn[result_.drawn++] = {static_cast<int16_t>(row), static_cast<int16_t>(k), drawn, becomes};
    }
  }

  // Word k of the row decided again, from the words of its own row and
  // those above and below. Returns the change in its cells decided alive.
  // The cells of the first and last rows, the ring's, are decided like the
  // interior's: ClearRing then takes them back.
  HWY_INLINE int DecideWord(Decider& decide, int row, int k, const RowWord& above, const RowWord& own,
                            const RowWord& below) {
    uint64_t& next = pass_.next[row + 1][k + 1];
    // The cells with a live cell in their 3 x 3 block.
    uint64_t unused, block;
    const uint64_t lives = decide.Lives(above, own, below, unused, block);
    block &= WORD_GRID[k];
    const uint64_t decided = lives & block & WORD_INTERIOR[k];
    if (decide.any_unused && (unused & block) != 0) {
      Mark(unused & block, &pass_.alive[row][1], &pass_.alive[row + 1][1], &pass_.alive[row + 2][1], k, rule_, used_);
      decide.Refresh(rule_);
    }
    const int change = static_cast<int>(hwy::PopCount(decided)) - static_cast<int>(hwy::PopCount(next));
    next = decided;
    return change;
  }

  // The first and last rows are the ring, whose cells stay dead: what
  // DecideWord decided alive there is taken back. Before the sweep none
  // of them was.
  HWY_INLINE void ClearRing() {
    int change = 0;
    for (const int row : {0, pass_.rows - 1})
      for (int k = 0; k < 4; ++k) {
        uint64_t& next = pass_.next[row + 1][k + 1];
        change -= static_cast<int>(hwy::PopCount(next));
        next = 0;
      }
    result_.next_change += change;
  }

  // Decides again the words whose 3 x 3 surroundings changed: one pass
  // down the rows applies them and lists the words to decide, then a loop
  // decides those one after another, where which words they are steers no
  // branch but whether one sits below the one before; last the applied
  // words are drawn.
  HWY_INLINE StepResult Run() {
    const auto [lo, hi] = rows_;
    if (lo > hi)
      return result_;
    uint16_t* const list = lists_.listed;
    // Counted in a local: the stores of the words' bytes may alias the
    // result.
    int listed = 0;
    unsigned changed_above = 0, changed_here = Apply(lo);
    for (int row = lo; row <= hi; ++row) {
      if ((changed_above | changed_here) == 0) {
        // Up to the row above the next one to apply, no row has words to
        // decide: the row names none decided, those after it none already.
        pass_.words[row] = 0;
        int next = row + 1;
        while (next <= hi && pass_.words[next] == 0)
          ++next;
        row = next - 1;
      }
      const unsigned changed_below = row < hi ? Apply(row + 1) : 0;
      const unsigned dirty = changed_above | changed_here | changed_below;
      changed_above = changed_here;
      changed_here = changed_below;
      pass_.words[row] = static_cast<uint8_t>(dirty);
      ListWords(list, listed, row, dirty);
    }
    // The list is in row order.
    result_.decided = static_cast<int16_t>(listed);
    if (listed > 0) {
      result_.first_decided = static_cast<int16_t>(list[0] >> 2);
      result_.last_decided = static_cast<int16_t>(list[listed - 1] >> 2);
    }
    Decider decide(rule_);
    int next_change = 0;
    RowWord above{}, own{}, below{};
    for (int i = 0, before = -8; i < listed; before = list[i++]) {
      const int row = list[i] >> 2, k = list[i] & 3;
      // The word below the one before takes over two of its rows (the
      // first word, below none, prepares its own).
      if (list[i] == before + 4) {
        above = own;
        own = below;
      } else {
        decide.Prepare(&pass_.alive[row][1], k, above);
        decide.Prepare(&pass_.alive[row + 1][1], k, own);
      }
      decide.Prepare(&pass_.alive[row + 2][1], k, below);
      next_change += DecideWord(decide, row, k, above, own, below);
    }
    result_.next_change += next_change;
    ClearRing();
    DrawListed();
    return result_;
  }

  // Decides every word of the rows again, each row's words read once,
  // straight after it was applied. The words whose 3 x 3 surroundings did
  // not change are decided as they were, and live as they are: they are
  // left out of those the sweep names decided.
  HWY_INLINE StepResult RunWhole() {
    Decider decide(rule_);
    const auto [lo, hi] = rows_;
    RowWord* ring[3] = {lists_.words[0], lists_.words[1], lists_.words[2]}; // the rows above, own, below
    const auto prepare = [&](int row, RowWord* into) HWY_ATTR {
      for (int k = 0; k < 4; ++k)
        decide.Prepare(&pass_.alive[row + 1][1], k, into[k]);
    };
    if (lo > hi)
      return result_;
    prepare(lo - 1, ring[0]);
    unsigned above = 0, here = Apply(lo);
    prepare(lo, ring[1]);
    for (int row = lo; row <= hi; ++row) {
      const unsigned below = row < hi ? Apply(row + 1) : 0;
      prepare(row + 1, ring[2]);
      int next_change = 0;
      for (int k = 0; k < 4; ++k)
        next_change += DecideWord(decide, row, k, ring[0][k], ring[1][k], ring[2][k]);
      result_.next_change += next_change;
      const unsigned dirty = Dirty(row, above | here | below);
      pass_.words[row] = static_cast<uint8_t>(dirty);
      if (dirty != 0)
        Decided(row, dirty);
      above = here;
      here = below;
      RowWord* const done = ring[0];
      ring[0] = ring[1];
      ring[1] = ring[2];
      ring[2] = done;
    }
    ClearRing();
    DrawListed();
    return result_;
  }

private:
  // The rows the sweep runs over: those applied with one either side, and
  // those to decide again, within the grid. Read from the pass as given
  // rather than from the sweep's copy of it, which the processor may not
  // yet be able to hand back in pieces.
  static std::pair<int, int> Rows(const StepPass& pass) {
    int lo = pass.rows, hi = -1;
    if (pass.first <= pass.last) {
      lo = pass.first - 1;
      hi = pass.last + 1;
    }
    if (pass.decide_first <= pass.decide_last) {
      lo = std::min(lo, pass.decide_first);
      hi = std::max(hi, pass.decide_last);
    }
    return {std::max(lo, 0), std::min(hi, pass.rows - 1)};
  }

  // The rows whose applied cells are drawn, first and last: a test of
  // two numbers for each row applied, held in registers.
  static std::pair<int, int> DrawRows(const StepPass& pass) {
    return pass.window != nullptr ? std::pair{pass.view_first, pass.view_last} : std::pair{0, -1};
  }

  // The words of a row to decide, given those whose cells changed in it or
  // beside it.
  HWY_INLINE unsigned Dirty(int row, unsigned changed) const {
    return row >= pass_.decide_first && row <= pass_.decide_last ? ALL_WORDS : changed;
  }

  // Counts the words of the row named decided (some).
  HWY_INLINE void Decided(int row, unsigned words) {
    result_.decided = static_cast<int16_t>(result_.decided + hwy::PopCount(words));
    result_.first_decided = std::min(result_.first_decided, static_cast<int16_t>(row));
    result_.last_decided = static_cast<int16_t>(row);
  }

  // With no arrays in the sweep the compiler keeps this copy in registers
  // field by field, each loaded as the caller stored it.
  const StepPass pass_;
  const std::pair<int, int> rows_;      // the rows the sweep runs over, first and last
  const std::pair<int, int> draw_rows_; // the rows drawn, first and last
  RuleBits& rule_;
  int16_t* const used_;
  SweepLists& lists_;
  int draws_ = 0; // entries in lists_.to_draw
  StepResult result_ = step_result_idle(pass_.rows);
};

// The two sweeps are functions of their own, each with its own sweep
// state, so that the compiler lays out each loop's registers for it alone.
HWY_NOINLINE StepResult StepChanged(const StepPass& pass, RuleBits& rule, int16_t* used) {
  SweepLists lists;
  return Sweep(pass, rule, used, lists).Run();
}

HWY_NOINLINE StepResult StepWhole(const StepPass& pass, RuleBits& rule, int16_t* used) {
  SweepLists lists;
  return Sweep(pass, rule, used, lists).RunWhole();
}

StepResult Step(const StepPass& pass, RuleBits& rule, int16_t* used) {
  return pass.whole_rows || pass.decide_first <= pass.decide_last ? StepWhole(pass, rule, used)
                                                                   : StepChanged(pass, rule, used);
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

void RowsSet(const uint8_t* cells, int rows, int cols, bool* rows_set) {
  const Bytes d;
  const size_t lanes = hn::Lanes(d), length = static_cast<size_t>(cols);
  for (int row = 0; row < rows; ++row, cells += cols) {
    // The last vector ends with the row, overlapping the one before.
    auto any = hn::LoadU(d, cells + length - lanes);
    for (size_t col = 0; col + lanes < length; col += lanes)
      any = hn::Or(any, hn::LoadU(d, cells + col));
    rows_set[row] = !hn::AllTrue(d, hn::Eq(any, hn::Zero(d)));
  }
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

HWY_EXPORT(Step);
HWY_EXPORT(Pack);
HWY_EXPORT(Unpack);
HWY_EXPORT(RowsSet);
HWY_EXPORT(Target);

} // namespace bit_kernel

// The dispatch macros name the functions from the namespace of their tables.
using namespace bit_kernel;

StepResult bit_kernel_step(const StepPass& pass, RuleBits& rule, int16_t used[256]) {
  return HWY_DYNAMIC_DISPATCH(Step)(pass, rule, used);
}

bool bit_kernel_pack(const uint8_t cells[64], uint64_t planes[3]) {
  return HWY_DYNAMIC_DISPATCH(Pack)(cells, planes);
}

void bit_kernel_rows_set(const uint8_t* cells, int rows, int cols, bool rows_set[]) {
  HWY_DYNAMIC_DISPATCH(RowsSet)(cells, rows, cols, rows_set);
}

void bit_kernel_unpack(const uint64_t planes[3], uint8_t cells[64]) {
  HWY_DYNAMIC_DISPATCH(Unpack)(planes, cells);
}

int64_t bit_kernel_compiled_targets() { return HWY_TARGETS; }

const char* bit_kernel_target_name() { return hwy::TargetName(HWY_DYNAMIC_DISPATCH(Target)()); }

#endif
