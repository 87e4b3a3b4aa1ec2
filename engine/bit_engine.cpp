#include "engine/bit_engine.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "engine/bit_kernel.h"

namespace {

constexpr int WORDS = BitEngine::WORDS;
constexpr int WORD_BITS = 64;

constexpr uint8_t COLOUR_ALIVE = 31;
constexpr uint8_t COLOUR_DEAD = 1;

// std::popcount would be a library call on the processors without the
// instruction, which the code outside the kernel is built for.
int cells_in(uint64_t word) {
  word -= word >> 1 & 0x5555555555555555u;
  word = (word & 0x3333333333333333u) + (word >> 2 & 0x3333333333333333u);
  word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>(word * 0x0101010101010101u >> 56);
}

bool interior_row(int row) { return row > 0 && row < GRID_ROWS - 1; }

uint64_t bit(int col) { return uint64_t{1} << (col % WORD_BITS); }

// The words of a row's cells seen from one column further right (each
// cell's west neighbour) and further left (its east neighbour).
uint64_t west(const uint64_t* row, int word) { return row[word] << 1 | row[word - 1] >> 63; }
uint64_t east(const uint64_t* row, int word) { return row[word] >> 1 | row[word + 1] << 63; }

// The columns of [first, last] that lie in a word.
uint64_t column_span(int word, int first, int last) {
  const int low = std::max(first - word * WORD_BITS, 0), high = std::min(last - word * WORD_BITS, WORD_BITS - 1);
  if (low > high)
    return 0;
  return (WORD_ALL >> (WORD_BITS - 1 - high)) & (WORD_ALL << low);
}

// The offset view_cell_offset gives, for the drawing's window.
uint16_t frame_offset(const BitDrawing& drawing, int row, int col) {
  const uint32_t rows = static_cast<uint16_t>(row - drawing.first_row);
  const uint32_t cols = static_cast<uint16_t>(col - drawing.first_col);
  return static_cast<uint16_t>(rows * static_cast<uint16_t>(drawing.row_stride) +
                               cols * static_cast<uint16_t>(drawing.col_stride));
}

// The cells of `drawn` in one word, alive ones in colour 31 and the others
// in colour 1. Where the word's cells are consecutive frame bytes, at once.
void draw_word(const BitDrawing& drawing, int row, int word, uint64_t drawn, uint64_t alive) {
  const int first_col = word * WORD_BITS;
  if (drawing.col_stride == 1) {
    const int start = std::countr_zero(drawn);
    const uint16_t at_start = frame_offset(drawing, row, first_col + start);
    if (at_start >= start && at_start - start + WORD_BITS <= 65536) {
      bit_kernel_draw(drawing.frame + (at_start - start), drawn, alive);
      return;
    }
  }
  for (uint64_t left = drawn; left != 0; left &= left - 1) {
    const int i = std::countr_zero(left);
    drawing.frame[frame_offset(drawing, row, first_col + i)] = (alive >> i & 1) ? COLOUR_ALIVE : COLOUR_DEAD;
  }
}

} // namespace

void BitEngine::clear() {
  std::destroy_at(this);
  std::construct_at(this);
}

void BitEngine::extend_rows(int row) {
  first_row_ = std::min(first_row_, row);
  last_row_ = std::max(last_row_, row);
}

void BitEngine::decide_alive(int16_t row, int16_t col) {
  if (!interior_row(row) || col < 1 || col > GRID_COLS - 2)
    return;
  uint64_t& word = at(next_, row, col / WORD_BITS);
  if (word & bit(col))
    return;
  word |= bit(col);
  ++next_total_;
  extend_rows(row);
  count_word(row, col / WORD_BITS, candidate_word(row, col / WORD_BITS));
}

uint64_t BitEngine::candidate_word(int16_t row, int word) const {
  uint64_t block = 0;
  for (int r = row - 1; r <= row + 1; ++r) {
    const uint64_t* cells = &alive_[r + 1][word + 1];
    block |= west(cells, 0) | cells[0] | east(cells, 0);
  }
  return block & WORD_GRID[word];
}

// The list sizes of one word from its present planes.
void BitEngine::count_word(int row, int word, uint64_t candidate) {
  const int listed = cells_in(listed_word(row, word));
  const int candidates = cells_in(candidate);
  listed_total_ += listed - listed_pop_[row][word];
  candidate_total_ += candidates - candidate_pop_[row][word];
  listed_pop_[row][word] = static_cast<uint8_t>(listed);
  candidate_pop_[row][word] = static_cast<uint8_t>(candidates);
}

bool BitEngine::load(const uint8_t cells[GRID_CELLS], uint16_t listed, uint16_t candidates,
                     const int16_t behaviour[GENE_COUNT], const int16_t used[GENE_COUNT], uint32_t revision) {
  clear();
  for (int row = 0; row < GRID_ROWS; ++row) {
    for (int word = 0; word < WORDS; ++word) {
      // The last word of a row has one cell fewer.
      alignas(64) uint8_t bytes[WORD_BITS] = {};
      std::memcpy(bytes, cells + row * GRID_COLS + word * WORD_BITS,
                  std::min(WORD_BITS, GRID_COLS - word * WORD_BITS));
      uint64_t planes[3];
      if (!bit_kernel_pack(bytes, planes)) {
        clear();
        return false;
      }
      at(alive_, row, word) = planes[0];
      at(next_, row, word) = planes[1];
      at(lived_, row, word) = planes[2];
      next_total_ += cells_in(planes[1]);
    }
  }
  for (int row = 0; row < GRID_ROWS; ++row) {
    for (int word = 0; word < WORDS; ++word) {
      count_word(row, word, candidate_word(row, word));
      if (listed_pop_[row][word] != 0 || candidate_pop_[row][word] != 0)
        extend_rows(row);
    }
  }
  // Every listed cell is alive or decided alive, and each is listed once;
  // so the update list holds exactly those cells when the counts agree.
  // The candidates are the blocks of all live cells when theirs agree.
  if (listed_total_ != listed || candidate_total_ != candidates) {
    clear();
    return false;
  }
  take_rule(behaviour, used, revision);
  return true;
}

void BitEngine::take_rule(const int16_t behaviour[GENE_COUNT], const int16_t used[GENE_COUNT], uint32_t revision) {
  revision_ = revision;
  rule_taken_ = true;
  std::memset(decisions_, 0, sizeof decisions_);
  unused_ = 0;
  for (int gene = 0; gene < GENE_COUNT; ++gene) {
    const int16_t code = behaviour[gene];
    const bool if_dead = code == BEHAVIOUR_ON || code == BEHAVIOUR_FLIP;
    const bool if_alive = code == BEHAVIOUR_ON || code == BEHAVIOUR_KEEP;
    decisions_[gene / 8] |= static_cast<uint8_t>(if_dead << (gene % 8));
    decisions_[(GENE_COUNT + gene) / 8] |= static_cast<uint8_t>(if_alive << (gene % 8));
    unused_ += used[gene] == 0;
  }
}

void BitEngine::store(uint8_t cells[GRID_CELLS]) const {
  for (int row = 0; row < GRID_ROWS; ++row) {
    for (int word = 0; word < WORDS; ++word) {
      const uint64_t planes[3] = {at(alive_, row, word), at(next_, row, word), at(lived_, row, word)};
      alignas(64) uint8_t bytes[WORD_BITS];
      bit_kernel_unpack(planes, bytes);
      std::memcpy(cells + row * GRID_COLS + word * WORD_BITS, bytes,
                  std::min(WORD_BITS, GRID_COLS - word * WORD_BITS));
    }
  }
}

uint8_t BitEngine::cell_byte(int16_t row, int16_t col) const {
  if (row < 0 || row >= GRID_ROWS || col < 0 || col >= GRID_COLS)
    return 0;
  const int word = col / WORD_BITS, shift = col % WORD_BITS;
  return static_cast<uint8_t>((at(alive_, row, word) >> shift & 1) * CELL_ALIVE |
                              (at(next_, row, word) >> shift & 1) * CELL_NEXT |
                              (at(lived_, row, word) >> shift & 1) * CELL_HAS_LIVED);
}

// A cell that changed changes the gene of each cell of its block.
void BitEngine::mark_changed(int row, int word, uint64_t changed) {
  uint8_t words = static_cast<uint8_t>(1u << word);
  if ((changed & 1) && word > 0)
    words |= static_cast<uint8_t>(1u << (word - 1));
  if ((changed >> 63) && word < WORDS - 1)
    words |= static_cast<uint8_t>(1u << (word + 1));
  const int first = std::max(row - 1, 0), last = std::min(row + 1, GRID_ROWS - 1);
  for (int r = first; r <= last; ++r)
    dirty_[r] |= words;
  first_dirty_ = std::min(first_dirty_, first);
  last_dirty_ = std::max(last_dirty_, last);
}

// The apply phase for one row: each cell alive or decided alive takes its
// decided state and is drawn when it lies in the window.
void BitEngine::apply_row(int row, const BitDrawing* drawing) {
  const bool in_window = drawing && row >= drawing->first_row && row <= drawing->last_row;
  for (int word = 0; word < WORDS; ++word) {
    const uint64_t was = at(alive_, row, word), becomes = at(next_, row, word);
    const uint64_t listed = was | becomes;
    if (listed == 0)
      continue;
    at(alive_, row, word) = becomes;
    at(lived_, row, word) |= becomes;
    if (was != becomes)
      mark_changed(row, word, was ^ becomes);
    if (in_window) {
      const uint64_t drawn = listed & column_span(word, drawing->first_col, drawing->last_col);
      if (drawn != 0)
        draw_word(*drawing, row, word, drawn, becomes);
    }
  }
}

// The evaluate phase for the dirty words of one row: every candidate's gene
// marked used, and the interior ones decided.
void BitEngine::decide_row(int row, unsigned words, int16_t used[GENE_COUNT]) {
  uint64_t candidates[WORDS];
  alignas(64) uint8_t genes[WORDS * WORD_BITS];
  RowCounts counts;
  bit_kernel_decide_row(&alive_[row][1], &alive_[row + 1][1], &alive_[row + 2][1], &next_[row + 1][1], words,
                        interior_row(row), decisions_, candidates, genes, counts);
  next_total_ += counts.next_change;
  for (; words != 0; words &= words - 1) {
    const int word = std::countr_zero(words);
    for (uint64_t left = unused_ > 0 ? candidates[word] : 0; left != 0; left &= left - 1) {
      int16_t& flag = used[genes[word * WORD_BITS + std::countr_zero(left)]];
      unused_ -= flag == 0;
      flag = 1;
    }
    listed_total_ += counts.listed[word] - listed_pop_[row][word];
    candidate_total_ += counts.candidates[word] - candidate_pop_[row][word];
    listed_pop_[row][word] = counts.listed[word];
    candidate_pop_[row][word] = counts.candidates[word];
  }
}

uint16_t BitEngine::step(const int16_t behaviour[GENE_COUNT], int16_t used[GENE_COUNT], uint32_t revision,
                         const BitDrawing* drawing) {
  const uint16_t count = static_cast<uint16_t>(next_total_);
  const int first = first_row_, last = last_row_;
  for (int row = first; row <= last; ++row)
    apply_row(row, drawing);
  // Rows that may hold live cells now, and their blocks.
  first_row_ = GRID_ROWS;
  last_row_ = -1;
  for (int row = first; row <= last; ++row)
    for (int word = 0; word < WORDS; ++word)
      if (at(alive_, row, word) != 0) {
        extend_rows(std::max(row - 1, 0));
        extend_rows(std::min(row + 1, GRID_ROWS - 1));
      }
  if (!rule_taken_ || revision != revision_) {
    take_rule(behaviour, used, revision);
    for (int row = first_row_; row <= last_row_; ++row)
      dirty_[row] = (1u << WORDS) - 1;
    first_dirty_ = std::min(first_dirty_, first_row_);
    last_dirty_ = std::max(last_dirty_, last_row_);
  }
  for (int row = first_dirty_; row <= last_dirty_; ++row) {
    if (dirty_[row] != 0)
      decide_row(row, dirty_[row], used);
    dirty_[row] = 0;
  }
  first_dirty_ = GRID_ROWS;
  last_dirty_ = -1;
  return count;
}
