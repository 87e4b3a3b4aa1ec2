#include "engine/bit_engine.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "engine/bit_kernel.h"
#include "screen/frame_write.h"
#include "screen/view.h"

namespace {

constexpr int WORD_BITS = 64;
constexpr int WORD_COUNT = BitEngine::WORDS;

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

// The words of a generation drawn into consecutive frame bytes, drawn
// together once it has applied its rows.
DrawnWord pending[GRID_ROWS * WORD_COUNT];
int pending_count = 0;

void draw_pending() {
  bit_kernel_draw(pc_state::frame, pending, pending_count);
  pending_count = 0;
}

// The cells of `drawn` in each word of a row, alive ones as a step draws
// live cells and the others as dead ones that have lived. The words whose
// cells are consecutive frame bytes are left to draw_pending, the others
// drawn cell by cell.
void draw_row(int row, const uint64_t drawn[WORD_COUNT], const uint64_t alive[WORD_COUNT]) {
  for (int word = 0; word < WORD_COUNT; ++word) {
    if (drawn[word] == 0)
      continue;
    const int first_col = word * WORD_BITS;
    if (view_col_stride() == 1) {
      const int start = std::countr_zero(drawn[word]);
      const int at_start = view_cell_offset(static_cast<int16_t>(row), static_cast<int16_t>(first_col + start));
      if (at_start >= start && at_start - start + WORD_BITS <= FRAME_BYTES) {
        pending[pending_count++] = {at_start - start, drawn[word], alive[word]};
        continue;
      }
    }
    for (uint64_t left = drawn[word]; left != 0; left &= left - 1) {
      const int i = std::countr_zero(left);
      frame_write(view_cell_offset(static_cast<int16_t>(row), static_cast<int16_t>(first_col + i)),
                  (alive[word] >> i & 1) ? COLOUR_DRAWN_LIVE : COLOUR_HAS_LIVED);
    }
  }
}

// No flag is set in a row of cell bytes.
bool row_empty(const uint8_t* row) {
  uint64_t any = 0;
  int col = 0;
  for (; col + 8 <= GRID_COLS; col += 8) {
    uint64_t eight;
    std::memcpy(&eight, row + col, sizeof eight);
    any |= eight;
  }
  for (; col < GRID_COLS; ++col)
    any |= row[col];
  return any == 0;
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
  all_may_change_ = true;
  extend_rows(row);
  count_word(row, col / WORD_BITS, candidate_word(row, col / WORD_BITS));
}

uint64_t BitEngine::candidate_word(int16_t row, int word) const {
  uint64_t block = 0;
  for (int r = row - 1; r <= row + 1; ++r) {
    const uint64_t* cells = &alive_[r + 1][word + 1];
    block |= word_west(cells, 0) | cells[0] | word_east(cells, 0);
  }
  return block & WORD_GRID[word];
}

// The list sizes of one word from its present planes.
void BitEngine::count_word(int row, int word, uint64_t candidate) {
  const int listed = word_cells(listed_word(row, word));
  const int candidates = word_cells(candidate);
  listed_total_ += listed - listed_pop_[row][word];
  candidate_total_ += candidates - candidate_pop_[row][word];
  listed_pop_[row][word] = static_cast<uint8_t>(listed);
  candidate_pop_[row][word] = static_cast<uint8_t>(candidates);
}

bool BitEngine::load(const uint8_t cells[GRID_CELLS], uint16_t listed, uint16_t candidates,
                     const int16_t behaviour[GENE_COUNT], const int16_t used[GENE_COUNT], uint32_t revision) {
  clear();
  int first_listed = GRID_ROWS, last_listed = -1;
  for (int row = 0; row < GRID_ROWS; ++row) {
    if (row_empty(cells + row * GRID_COLS))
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
  // Only the rows next to a listed cell can have candidates.
  for (int row = std::max(first_listed - 1, 0); row <= std::min(last_listed + 1, GRID_ROWS - 1); ++row) {
    for (int word = 0; word < WORDS; ++word) {
      const uint64_t candidate = candidate_word(row, word);
      if ((candidate | listed_word(row, word)) == 0)
        continue; // the counts of an empty word are 0 already
      count_word(row, word, candidate);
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
  all_may_change_ = true;
  return true;
}

void BitEngine::take_rule(const int16_t behaviour[GENE_COUNT], const int16_t used[GENE_COUNT], uint32_t revision) {
  revision_ = revision;
  rule_taken_ = true;
  rule_ = {};
  for (int gene = 0; gene < GENE_COUNT; ++gene) {
    const int16_t code = behaviour[gene];
    const bool if_dead = code == BEHAVIOUR_ON || code == BEHAVIOUR_FLIP;
    const bool if_alive = code == BEHAVIOUR_ON || code == BEHAVIOUR_KEEP;
    rule_.decisions[gene / 8] |= static_cast<uint8_t>(if_dead << (gene % 8));
    rule_.decisions[(GENE_COUNT + gene) / 8] |= static_cast<uint8_t>(if_alive << (gene % 8));
    rule_.unused[gene / 8] |= static_cast<uint8_t>((used[gene] == 0) << (gene % 8));
  }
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

// A cell that changed changes the gene of each cell of its block: the
// words of a row set in `words` are decided again in that row and the rows
// above and below.
void BitEngine::mark_changed(int row, unsigned words) {
  const int first = std::max(row - 1, 0), last = std::min(row + 1, GRID_ROWS - 1);
  for (int r = first; r <= last; ++r)
    dirty_[r] |= static_cast<uint8_t>(words);
  first_dirty_ = std::min(first_dirty_, first);
  last_dirty_ = std::max(last_dirty_, last);
}

// The apply phase for the words of one row set in `words`: each cell alive
// or decided alive takes its decided state, and is drawn as `draw` says when
// `window` (the view's columns in each word, or null) holds it. Whether
// those words have a live cell now.
bool BitEngine::apply_row(int row, unsigned words, const uint64_t* window, BitDraw draw, bool& listed_in_view) {
  uint64_t any = 0, in_window = 0, drawn[WORDS] = {}, alive[WORDS];
  unsigned changed_words = 0; // with their neighbour words where a cell on their edge changed
  for (int word = 0; word < WORDS; ++word) {
    const uint64_t was = at(alive_, row, word), becomes = at(next_, row, word);
    alive[word] = becomes;
    if ((words >> word & 1) == 0)
      continue;
    const uint64_t listed = was | becomes;
    if (listed == 0)
      continue;
    at(alive_, row, word) = becomes;
    at(lived_, row, word) |= becomes;
    any |= becomes;
    if (was != becomes) {
      const uint64_t changed = was ^ becomes;
      changed_words |= 1u << word | static_cast<unsigned>(changed & 1) << word >> 1 |
                       static_cast<unsigned>(changed >> 63) << (word + 1);
    }
    if (window) {
      in_window |= listed & window[word];
      drawn[word] = (draw == BitDraw::CHANGED ? was ^ becomes : listed) & window[word];
    }
  }
  changed_words &= (1u << WORDS) - 1;
  if (changed_words != 0)
    mark_changed(row, changed_words);
  listed_in_view |= in_window != 0;
  if ((drawn[0] | drawn[1] | drawn[2] | drawn[3]) != 0)
    draw_row(row, drawn, alive);
  return any != 0;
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
  uint64_t window[WORDS];
  for (int word = 0; word < WORDS; ++word)
    window[word] = column_span(word, view_first_col(), view_last_col());
  const int first_view_row = std::max<int>(view_first_row(), 0), last_view_row = std::min<int>(view_last_row(), GRID_ROWS - 1);
  // All the words are applied when any may change: the live cells in the
  // window are counted, rather than their change.
  const bool apply_all = draw == BitDraw::LISTED || all_may_change_;
  bool listed_in_view = false;
  auto apply = [&](int row, unsigned words) {
    const bool in_window = draw != BitDraw::NONE && row >= first_view_row && row <= last_view_row;
    if (apply_row(row, words, in_window ? window : nullptr, draw, listed_in_view)) {
      extend_rows(std::max(row - 1, 0));
      extend_rows(std::min(row + 1, GRID_ROWS - 1));
    }
  };
  // A word the last generation did not decide again holds its live cells
  // as decided: unless every listed cell is to be drawn, only the decided
  // words are applied, and the rows that may hold live cells only grow.
  if (!apply_all) {
    for (int row = first_decided_; row <= last_decided_; ++row)
      if (decided_[row] != 0)
        apply(row, decided_[row]);
  } else {
    const int first = first_row_, last = last_row_;
    first_row_ = GRID_ROWS;
    last_row_ = -1;
    for (int row = first; row <= last; ++row)
      apply(row, (1u << WORDS) - 1);
  }
  if (pending_count != 0)
    draw_pending();
  // A listed cell lies in the view's window: one the apply phase met, or a
  // live cell of a word it left alone (those list their live cells too).
  const bool in_view = draw != BitDraw::NONE && (listed_in_view || alive_in_window(first_view_row, last_view_row, window));
  // The display changes with every generation that draws, whether or not
  // a byte of the frame does.
  if (in_view)
    display_touch();
  if (!rule_taken_ || revision != revision_) {
    take_rule(behaviour, used, revision);
    for (int row = first_row_; row <= last_row_; ++row)
      dirty_[row] = (1u << WORDS) - 1;
    first_dirty_ = std::min(first_dirty_, first_row_);
    last_dirty_ = std::max(last_dirty_, last_row_);
  }
  for (int row = first_decided_; row <= last_decided_; ++row)
    decided_[row] = 0;
  const DecideChanges changes = bit_kernel_decide(
      {alive_, next_, dirty_, first_dirty_, last_dirty_, GRID_ROWS, listed_pop_, candidate_pop_}, rule_, used);
  next_total_ += changes.next;
  listed_total_ += changes.listed;
  candidate_total_ += changes.candidates;
  for (int row = first_dirty_; row <= last_dirty_; ++row) {
    decided_[row] = dirty_[row];
    dirty_[row] = 0;
  }
  first_decided_ = first_dirty_;
  last_decided_ = last_dirty_;
  first_dirty_ = GRID_ROWS;
  last_dirty_ = -1;
  all_may_change_ = false;
  return count;
}
