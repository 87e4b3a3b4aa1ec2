#include "capture/population_history.h"

#include "engine/bit_kernel.h"
#include "engine/cpu_targets.h"

#include <hwy/targets.h>

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The births and deaths in the rows that `rows.row_words` names, and those
// rows taken.
struct Counted {
  int born = 0, died = 0;
};

// With the processor's own popcount instruction when HARDWARE (then only
// inlined into a function compiled for it).
template <bool HARDWARE>
[[gnu::always_inline]] inline Counted count_words(const GridAliveChanges& rows, uint64_t (*taken)[GRID_ROW_WORDS]) {
  Counted c;
  for (int row = rows.first_row; row <= rows.last_row; ++row) {
    if (rows.row_words[row] == 0)
      continue;
    const uint64_t* now = rows.alive + row * rows.alive_stride;
    for (int word = 0; word < GRID_ROW_WORDS; ++word) {
      const uint64_t changed = now[word] ^ taken[row][word];
      if constexpr (HARDWARE) {
        c.born += __builtin_popcountll(now[word] & changed);
        c.died += __builtin_popcountll(taken[row][word] & changed);
      } else {
        c.born += word_cells(now[word] & changed);
        c.died += word_cells(taken[row][word] & changed);
      }
      taken[row][word] = now[word];
    }
  }
  return c;
}

Counted count_rows_plain(const GridAliveChanges& rows, uint64_t (*taken)[GRID_ROW_WORDS]) {
  return count_words<false>(rows, taken);
}

#if defined(__x86_64__)
[[gnu::target("popcnt")]] Counted count_rows_popcnt(const GridAliveChanges& rows,
                                                    uint64_t (*taken)[GRID_ROW_WORDS]) {
  return count_words<true>(rows, taken);
}

// The set bits of each byte, from a table of the sixteen half-bytes.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i byte_cells(__m256i bits) {
  const __m256i table = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, //
                                         0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
  const __m256i low = _mm256_set1_epi8(0x0f);
  return _mm256_add_epi8(_mm256_shuffle_epi8(table, _mm256_and_si256(bits, low)),
                         _mm256_shuffle_epi8(table, _mm256_and_si256(_mm256_srli_epi16(bits, 4), low)));
}

[[gnu::target("avx2")]] int sum_lanes(__m256i counts) {
  alignas(32) uint64_t lanes[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), counts);
  return static_cast<int>(lanes[0] + lanes[1] + lanes[2] + lanes[3]);
}

// A row's four words at once.
static_assert(GRID_ROW_WORDS * 64 == 256);
[[gnu::target("avx2")]] Counted count_rows_avx2(const GridAliveChanges& rows, uint64_t (*taken)[GRID_ROW_WORDS]) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i born = zero, died = zero;
  for (int row = rows.first_row; row <= rows.last_row; ++row) {
    if (rows.row_words[row] == 0)
      continue;
    auto* taken_at = reinterpret_cast<__m256i*>(taken[row]);
    const __m256i now = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows.alive + row * rows.alive_stride));
    const __m256i before = _mm256_loadu_si256(taken_at);
    const __m256i changed = _mm256_xor_si256(now, before);
    born = _mm256_add_epi64(born, _mm256_sad_epu8(byte_cells(_mm256_and_si256(now, changed)), zero));
    died = _mm256_add_epi64(died, _mm256_sad_epu8(byte_cells(_mm256_and_si256(before, changed)), zero));
    _mm256_storeu_si256(taken_at, now);
  }
  return {sum_lanes(born), sum_lanes(died)};
}
#endif

using CountRows = Counted (*)(const GridAliveChanges&, uint64_t (*)[GRID_ROW_WORDS]);

// The engine's instruction-set detection says whether AVX2 or POPCNT is
// there (its SSE4 target includes POPCNT): the compiler's own detection
// would read a dozen CPUID leaves at start-up, each a trip to the
// hypervisor in a virtual machine.
CountRows chosen_count_rows() {
#if defined(__x86_64__)
  const int64_t targets = cpu_targets_detected();
  if ((targets & HWY_AVX2) != 0)
    return count_rows_avx2;
  if ((targets & HWY_SSE4) != 0)
    return count_rows_popcnt;
#endif
  return count_rows_plain;
}

} // namespace

// A whole grid is read before it is compared: comparing each row as soon
// as it is read would load the words just stored one by one, which the
// processor cannot forward to wider loads. A row the engine tells of is
// compared whole: a word it does not name is as it was, and comparing it
// costs less than telling it apart.
void PopulationHistory::compare(bool whole, uint16_t& births, uint16_t& deaths) {
  static const CountRows count_rows = chosen_count_rows();
  GridAliveChanges rows;
  if (whole || !grid_alive_changes(mark_, rows)) {
    for (int16_t row = 0; row < GRID_ROWS; ++row)
      grid_alive_row(row, now_[row]);
    for (int row = 0; row < GRID_ROWS; ++row)
      now_changed_[row] = std::memcmp(now_[row], taken_[row], sizeof now_[row]) != 0;
    rows = {0, GRID_ROWS - 1, now_changed_, now_[0], GRID_ROW_WORDS};
  }
  mark_ = grid_alive_mark();
  const Counted counted = count_rows(rows, taken_);
  births = static_cast<uint16_t>(counted.born);
  deaths = static_cast<uint16_t>(counted.died);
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
