#include "engine/bit_engine.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "engine/bit_kernel.h"
#include "engine/frame_write.h"
#include "engine/grid_view.h"

namespace {

constexpr int WORD_BITS = 64;
constexpr int WORD_COUNT = BitEngine::WORDS;
// A sweep decides every word of its rows once the last one decided more
// than one in this many.
constexpr int WHOLE_ROWS_BELOW = 2;

static_assert(GRID_ROWS <= STEP_ROWS_MAX);

bool interior_row(int row) { return row > 0 && row < GRID_ROWS - 1; }

uint64_t bit(int col) { return uint64_t{1} << (col % WORD_BITS); }

// Grid cells in a word: the last word of a row has one fewer.
int cells_of_word(int word) { return std::min(WORD_BITS, GRID_COLS - word * WORD_BITS); }

// The columns of [first, last] that lie in a word.
uint64_t column_span(int word, int first, int last) {
  const int low = std::max(first - word * WORD_BITS, 0), high = std::min(last - word * WORD_BITS, WORD_BITS - 1);
  if (low > high)
    return 0;
  return (WORD_ALL >> (WORD_BITS - 1 - high)) & (WORD_ALL << low);
}

// The words a generation drew, handed from the sweep to the view. Only the
// program's own engine draws, so one array serves every engine.
ChangedWord changed_words[GRID_ROWS * WORD_COUNT];

// The blocks in runs of 16, 16 * r to 16 * r + 15: a run's blocks share
// the row above's triplet, the own row's east cell and the cell's state,
// and differ in the west cell and the row below's triplet, the gene's
// lowest four bits. Its genes are then 16 consecutive ones, and the
// function moves gene j of each run of a word from bit j of the run to
// bit 8 * (j & 1) + j / 2: the even ones first.
constexpr uint64_t run_blocks(uint64_t genes) {
  genes = (genes & 0x9999999999999999u) | (genes >> 1 & 0x2222222222222222u) | (genes << 1 & 0x4444444444444444u);
  genes = (genes & 0xC3C3C3C3C3C3C3C3u) | (genes >> 2 & 0x0C0C0C0C0C0C0C0Cu) | (genes << 2 & 0x3030303030303030u);
  return (genes & 0xF00FF00FF00FF00Fu) | (genes >> 4 & 0x00F000F000F000F0u) | (genes << 4 & 0x0F000F000F000F00u);
}

constexpr bool block_runs_hold_consecutive_genes() {
  for (int block = 0; block < BLOCKS; ++block) {
    const int first = block & ~15, gene = block_gene(block) - block_gene(first);
    if (gene < 0 || gene > 15 || run_blocks(uint64_t{1} << gene) != uint64_t{1} << (block - first) ||
        block_self(block) != block_self(first))
      return false;
  }
  return true;
}
static_assert(block_runs_hold_consecutive_genes());

// Bit i of the result is bit 0 of byte i, for 64 bytes each 0 or 1: the
// multiplication gathers those of eight bytes, read as a word of a
// processor that puts the first byte lowest, into its top byte.
static_assert(std::endian::native == std::endian::little);
uint64_t byte_bits(const uint8_t bytes[64]) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) {
    uint64_t eight;
    std::memcpy(&eight, bytes + 8 * i, sizeof eight);
    bits |= (eight * 0x0102040810204080u >> 56) << (8 * i);
  }
  return bits;
}

// The view as a step draws through it, worked out again whenever it
// changes: the grid rows it shows, its columns in each word, and where it
// puts the cells of each word of each row when they are 64 consecutive
// frame bytes.
struct ViewWords {
  view_detail::ViewRecord view;
  bool known = false;
  int first_row, last_row;
  uint64_t window[WORD_COUNT];
  bool whole_interior; // the rows and columns of the window hold every interior cell
  int32_t at[GRID_ROWS][WORD_COUNT];
};
ViewWords view_words;

const ViewWords& view_words_now() {
  ViewWords& words = view_words;
  if (!words.known || std::memcmp(&words.view, &view_detail::record, sizeof words.view) != 0) {
    words.known = true;
    std::memcpy(&words.view, &view_detail::record, sizeof words.view);
    words.first_row = std::max<int>(view_first_row(), 0);
    words.last_row = std::min<int>(view_last_row(), GRID_ROWS - 1);
    words.whole_interior = words.first_row <= 1 && words.last_row >= GRID_ROWS - 2;
    for (int word = 0; word < WORD_COUNT; ++word) {
      words.window[word] = column_span(word, view_first_col(), view_last_col());
      words.whole_interior = words.whole_interior && (WORD_INTERIOR[word] & ~words.window[word]) == 0;
    }
    for (int row = 0; row < GRID_ROWS; ++row)
      for (int word = 0; word < WORD_COUNT; ++word) {
        const int at = view_cell_offset(static_cast<int16_t>(row), static_cast<int16_t>(word * WORD_BITS));
        words.at[row][word] = view_col_stride() == 1 && at + WORD_BITS <= FRAME_BYTES ? at : -1;
      }
  }
  return words;
}

} // namespace

void BitEngine::clear() {
  std::destroy_at(this);
  std::construct_at(this);
}

bool BitEngine::row_alive(int row) const {
  uint64_t any = 0;
  for (int word = 0; word < WORDS; ++word)
    any |= at(alive_, row, word);
  return any != 0;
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
  all_may_change_ = true;
  extend_rows(row);
}

uint64_t BitEngine::candidate_word(int16_t row, int word) const {
  uint64_t block = 0;
  for (int r = row - 1; r <= row + 1; ++r) {
    const uint64_t* cells = &alive_[r + 1][word + 1];
    block |= word_west(cells, 0) | cells[0] | word_east(cells, 0);
  }
  return block & WORD_GRID[word];
}

uint16_t BitEngine::listed() const {
  int listed = 0;
  for (int row = first_row_; row <= last_row_; ++row)
    for (int word = 0; word < WORDS; ++word)
      listed += word_cells(listed_word(static_cast<int16_t>(row), word));
  return static_cast<uint16_t>(listed);
}

// Only the rows next to a live cell can have candidates.
uint16_t BitEngine::candidates() const {
  int candidates = 0;
  for (int row = std::max(first_row_ - 1, 0); row <= std::min(last_row_ + 1, GRID_ROWS - 1); ++row)
    for (int word = 0; word < WORDS; ++word)
      candidates += word_cells(candidate_word(static_cast<int16_t>(row), word));
  return static_cast<uint16_t>(candidates);
}

bool BitEngine::load(const uint8_t cells[GRID_CELLS], uint16_t listed, std::optional<uint16_t> candidates,
                     const int16_t behaviour[GENE_COUNT], const int16_t used[GENE_COUNT], uint32_t revision) {
  clear();
  int first_listed = GRID_ROWS, last_listed = -1;
  bool rows_set[GRID_ROWS];
  bit_kernel_rows_set(cells, GRID_ROWS, GRID_COLS, rows_set);
  for (int row = 0; row < GRID_ROWS; ++row) {
    if (!rows_set[row])
      continue; // its planes are clear already
    for (int word = 0; word < WORDS; ++word) {
      alignas(64) uint8_t bytes[WORD_BITS] = {};
      std::memcpy(bytes, cells + row * GRID_COLS + word * WORD_BITS, cells_of_word(word));
      uint64_t planes[3];
      if (!bit_kernel_pack(bytes, planes)) {
        clear();
        return false;
      }
      at(alive_, row, word) = planes[0];
      at(next_, row, word) = planes[1];
      at(lived_, row, word) = planes[2];
      if (planes[1] != 0)
        next_total_ += word_cells(planes[1]);
      if ((planes[0] | planes[1]) != 0) {
        first_listed = std::min(first_listed, row);
        last_listed = row;
      }
    }
  }
  // Every listed cell is alive or decided alive, and each is listed once;
  // so the update list holds exactly those cells when the counts agree.
  // The candidates are the blocks of all live cells when theirs agree.
  if (first_listed <= last_listed) {
    first_row_ = first_listed;
    last_row_ = last_listed;
  }
  if (this->listed() != listed || (candidates && this->candidates() != *candidates)) {
    clear();
    return false;
  }
  take_rule(behaviour, used, revision);
  all_may_change_ = true;
  return true;
}

void BitEngine::take_rule(const int16_t behaviour[GENE_COUNT], const int16_t used[GENE_COUNT], uint32_t revision) {
  revision_ = revision;
  rule_taken_ = true;
  // Each gene's bytes, then bits (gene g bit g % 64 of word g / 64):
  // whether a dead cell lives by it, whether a live one does, whether it
  // is unused. Setting the bits one by one in memory would be a chain of
  // stores and loads of the same words.
  uint8_t dead[GENE_COUNT], alive[GENE_COUNT], fresh[GENE_COUNT];
  for (int gene = 0; gene < GENE_COUNT; ++gene) {
    dead[gene] = behaviour_lives(behaviour[gene], false);
    alive[gene] = behaviour_lives(behaviour[gene], true);
    fresh[gene] = used[gene] == 0;
  }
  uint64_t dead_bits[GENE_COUNT / 64], alive_bits[GENE_COUNT / 64], fresh_bits[GENE_COUNT / 64];
  int unused_genes = 0;
  for (int word = 0; word < GENE_COUNT / 64; ++word) {
    dead_bits[word] = byte_bits(dead + word * 64);
    alive_bits[word] = byte_bits(alive + word * 64);
    fresh_bits[word] = byte_bits(fresh + word * 64);
    unused_genes += word_cells(fresh_bits[word]);
  }
  // Each run of 16 blocks takes 16 consecutive genes in one state, moved
  // to their blocks' places. Bit b of the bytes is bit b % 64 of word
  // b / 64, the bytes' order in a word being the processor's.
  uint64_t decisions[BLOCKS / 64], unused[BLOCKS / 64];
  for (int word = 0; word < BLOCKS / 64; ++word) {
    uint64_t word_lives = 0, word_unused = 0;
    for (int run = 0; run < 4; ++run) {
      const int block = word * 64 + run * 16, first = block_gene(block);
      const auto genes = [first](const uint64_t* bits) { return bits[first / 64] >> (first % 64) & 0xFFFF; };
      word_lives |= genes(block_self(block) ? alive_bits : dead_bits) << (run * 16);
      word_unused |= genes(fresh_bits) << (run * 16);
    }
    decisions[word] = run_blocks(word_lives);
    unused[word] = run_blocks(word_unused);
  }
  std::memcpy(rule_.decisions, decisions, sizeof decisions);
  std::memcpy(rule_.unused, unused, sizeof unused);
  rule_.unused_genes = unused_genes;
}

void BitEngine::store(uint8_t cells[GRID_CELLS]) const {
  for (int row = 0; row < GRID_ROWS; ++row) {
    for (int word = 0; word < WORDS; ++word) {
      const uint64_t planes[3] = {at(alive_, row, word), at(next_, row, word), at(lived_, row, word)};
      alignas(64) uint8_t bytes[WORD_BITS];
      bit_kernel_unpack(planes, bytes);
      std::memcpy(cells + row * GRID_COLS + word * WORD_BITS, bytes, cells_of_word(word));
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

// The words the sweep left to draw, cell by cell.
void BitEngine::draw(const ChangedWord* words, int count) {
  for (const ChangedWord* word = words; word != words + count; ++word)
    for (uint64_t left = word->drawn; left != 0; left &= left - 1) {
      const int i = std::countr_zero(left);
      frame_write(view_cell_offset(word->row, static_cast<int16_t>(word->word * WORD_BITS + i)),
                  (word->alive >> i & 1) ? COLOUR_DRAWN_LIVE : COLOUR_HAS_LIVED);
    }
}

bool BitEngine::alive_in_window(int first_view_row, int last_view_row, const uint64_t window[WORDS]) const {
  uint64_t any = 0;
  for (int row = std::max(first_row_, first_view_row); row <= std::min(last_row_, last_view_row); ++row)
    for (int word = 0; word < WORDS; ++word)
      any |= at(alive_, row, word) & window[word];
  return any != 0;
}

uint16_t BitEngine::step(const int16_t behaviour[GENE_COUNT], int16_t used[GENE_COUNT], uint32_t revision,
                         BitDraw draw) {
  const uint16_t count = static_cast<uint16_t>(next_total_);
  const ViewWords* const view = draw == BitDraw::NONE ? nullptr : &view_words_now();
  // Every word that may hold a live cell is applied when any may change, or
  // when every listed cell is to be drawn; else those the last generation
  // decided again, and the rows that may hold live cells only grow.
  const bool apply_all = draw == BitDraw::LISTED || all_may_change_;
  // Where the last generation decided most words of its rows again, every
  // word is: the sweep then runs straight down the rows.
  const bool whole_rows = decided_count_ * WHOLE_ROWS_BELOW > (last_decided_ - first_decided_ + 3) * WORDS &&
                          first_decided_ <= last_decided_;
  StepPass pass{alive_, next_, lived_, decided_, first_decided_, last_decided_, GRID_ROWS, GRID_ROWS, -1,
                view ? view->window : nullptr, view ? view->first_row : 0, view ? view->last_row : -1,
                draw == BitDraw::CHANGED, whole_rows, pc_state::frame, view ? view->at : nullptr,
                changed_words};
  if (apply_all) {
    for (int row = first_decided_; row <= last_decided_; ++row)
      decided_[row] = 0;
    for (int row = first_row_; row <= last_row_; ++row)
      decided_[row] = ALL_WORDS;
    pass.first = first_row_;
    pass.last = last_row_;
  }
  // After a change of rule every word that may hold a live cell is decided
  // again and its genes marked.
  if (!rule_taken_ || revision != revision_) {
    take_rule(behaviour, used, revision);
    pass.decide_first = std::max(first_row_ - 1, 0);
    pass.decide_last = std::min(last_row_ + 1, GRID_ROWS - 1);
  }
  // With no word to apply or decide again the sweep would change nothing.
  const StepResult result = pass.first <= pass.last || pass.decide_first <= pass.decide_last
                                ? bit_kernel_step(pass, rule_, used)
                                : step_result_idle(GRID_ROWS);
  // The rows that may hold live or decided cells: after applying every
  // word, those beside a live cell (found among the rows applied, the only
  // ones that held any); else they grow by the rows decided, the only ones
  // where a cell changed or was decided anew.
  if (apply_all) {
    first_row_ = GRID_ROWS;
    last_row_ = -1;
    for (int row = pass.first; row <= pass.last; ++row)
      if (row_alive(row)) {
        extend_rows(std::max(row - 1, 0));
        extend_rows(std::min(row + 1, GRID_ROWS - 1));
      }
  } else if (result.first_decided <= result.last_decided) {
    extend_rows(result.first_decided);
    extend_rows(result.last_decided);
  }
  if (result.drawn != 0)
    this->draw(changed_words, result.drawn);
  // A listed cell lies in the view's window: one the sweep drew, or else a
  // live cell (a cell it applied unchanged, not drawn, is one, as are those
  // of the words it left alone). The display changes with every generation
  // that draws, whether or not a byte of the frame does. Live cells lie in
  // the interior alone: when the window holds it, the count of those alive
  // tells, and no row is read.
  if (view && (result.drew || (view->whole_interior ? count != 0
                                                    : alive_in_window(view->first_row, view->last_row, view->window))))
    display_touch();
  next_total_ += result.next_change;
  first_decided_ = result.first_decided;
  last_decided_ = result.last_decided;
  decided_count_ = result.decided;
  all_may_change_ = false;
  return count;
}
