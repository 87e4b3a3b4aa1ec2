// The bit-parallel engine: the same generations as the activity lists give,
// computed on the grid held as bits, 64 cells a word. Between generations
// its state is what the lists engine's would be in normal running: every
// live cell listed, CELL_NEXT set exactly on the cells decided alive, no
// cell queued. A generation applies the decisions (drawing the live cells
// and those that just died, as the apply phase does), then decides again
// only the words whose 3 x 3 surroundings changed, or all of them when the
// rule or the used flags changed from outside.
//
// Each BitEngine is a whole automaton with no other state, so a tool can
// run several of them, and run them without drawing.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/bit_kernel.h"
#include "engine/chromosome.h"
#include "engine/grid.h"

// How a generation draws the cells it applies, through the view into the
// frame: not at all, every listed cell in the view's window as the apply
// phase does, or only those whose state changed, when the frame is known to
// hold what the last generation drew there (the others would be drawn in
// the colour they already have).
enum class BitDraw { NONE, LISTED, CHANGED };

class BitEngine {
public:
  // Words per row: columns 0 to 255, the last bit lying past the grid.
  static constexpr int WORDS = GRID_ROW_WORDS;

  // No cell alive, decided or having lived.
  void clear();
  // Before a generation: the interior cell (row, col) is decided alive, as
  // seeding it once with grid_schedule_update (row, col, 0x02) would. Cells
  // outside the interior are left alone.
  void decide_alive(int16_t row, int16_t col);
  // Takes over the state a generation of the lists engine left: the cell
  // bytes and the ends of the update and candidate lists, with the rule
  // whose decisions they hold, the used flags and their revision (below).
  // False, and the engine cleared, when no generation of this engine could
  // leave that state (a stray flag, a live cell whose block was not
  // evaluated). Without `candidates` (a state seeded for the next
  // generation, which lists its candidates afresh) their blocks are not
  // checked.
  bool load(const uint8_t cells[GRID_CELLS], uint16_t listed, std::optional<uint16_t> candidates,
            const int16_t behaviour[GENE_COUNT], const int16_t used[GENE_COUNT], uint32_t revision);

  // One generation, as generation_step runs it on the lists, drawn as
  // `draw` says. Marks the genes it consults in `used`.
  // `revision` must change whenever anything but this engine wrote the
  // behaviours or the used flags: every candidate is then decided and
  // marked again.
  uint16_t step(const int16_t behaviour[GENE_COUNT], int16_t used[GENE_COUNT], uint32_t revision, BitDraw draw);

  // The cell byte the lists engine would hold; all of them.
  uint8_t cell_byte(int16_t row, int16_t col) const;
  void store(uint8_t cells[GRID_CELLS]) const;
  // What the two lists would hold: their ends (counted when asked), and the
  // cells in them.
  uint16_t listed() const;
  uint16_t candidates() const;
  uint64_t listed_word(int16_t row, int word) const { return at(alive_, row, word) | at(next_, row, word); }
  // The live cells of one word of a row: bit i is column 64 * word + i.
  uint64_t alive_word(int16_t row, int word) const { return at(alive_, row, word); }
  uint64_t candidate_word(int16_t row, int word) const;
  // The words the last generation decided again, among them every word
  // whose live cells it changed: bit k of decided_words()[row] is word k of
  // the row, and none is set outside rows first_decided() to last_decided().
  const uint8_t* decided_words() const { return decided_; }
  int first_decided() const { return first_decided_; }
  int last_decided() const { return last_decided_; }
  // Where alive_word(row, word) is held: alive_words()[row * ALIVE_STRIDE + word].
  static constexpr int ALIVE_STRIDE = WORDS + 2;
  const uint64_t* alive_words() const { return &alive_[1][1]; }

private:
  // One zero row above and below the grid, one zero word left and right of
  // each row: every neighbour a cell of the grid has is in the array.
  using Plane = uint64_t[GRID_ROWS + 2][PLANE_WORDS];
  static_assert(PLANE_WORDS == WORDS + 2);

  static uint64_t at(const Plane& plane, int row, int word) { return plane[row + 1][word + 1]; }
  static uint64_t& at(Plane& plane, int row, int word) { return plane[row + 1][word + 1]; }

  void take_rule(const int16_t behaviour[GENE_COUNT], const int16_t used[GENE_COUNT], uint32_t revision);
  // The drawing a step's sweep asked for, through the view.
  static void draw(const ChangedWord* words, int count);
  // A live cell lies in the rows and columns of the view's window.
  bool alive_in_window(int first_view_row, int last_view_row, const uint64_t window[WORDS]) const;
  void extend_rows(int row);
  // A live cell lies in the row.
  bool row_alive(int row) const;

  Plane alive_{}, next_{}, lived_{};
  int next_total_ = 0;
  int first_row_ = GRID_ROWS, last_row_ = -1; // rows that may hold live or decided cells
  uint8_t decided_[GRID_ROWS]{}; // bit k: word k was decided by the last generation
  int first_decided_ = GRID_ROWS, last_decided_ = -1, decided_count_ = 0;
  bool all_may_change_ = true; // any word's decisions may differ from its live cells
  bool rule_taken_ = false;
  uint32_t revision_ = 0;   // of the rule the decisions were made with
  RuleBits rule_{};
};
