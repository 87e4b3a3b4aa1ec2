// The work of the bit-parallel engine on its words, compiled for every
// instruction set Highway can target here and chosen at run time for the
// processor at hand: a generation's sweep over the rows, which applies,
// draws and decides 64 cells at a time, and the packing of cell bytes.
#pragma once

#include <cstdint>

#include "engine/chromosome.h"

// Bit i of a word is the cell of column 64k + i of one row of cells, k
// from 0 to 3; the grid's columns in each word, and the interior's.
constexpr uint64_t WORD_ALL = ~uint64_t{0};
constexpr uint64_t WORD_GRID[4] = {WORD_ALL, WORD_ALL, WORD_ALL, WORD_ALL >> 1};
constexpr uint64_t WORD_INTERIOR[4] = {WORD_ALL << 1, WORD_ALL, WORD_ALL, WORD_ALL >> 2};
// A row's words as a set, bit k word k: all four.
constexpr uint8_t ALL_WORDS = 15;

// The cells set in a word. std::popcount would be a library call on the
// processors without the instruction, which the code outside the kernel is
// built for.
constexpr int word_cells(uint64_t word) {
  word -= word >> 1 & 0x5555555555555555u;
  word = (word & 0x3333333333333333u) + (word >> 2 & 0x3333333333333333u);
  word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>(word * 0x0101010101010101u >> 56);
}

// The cells' west and east neighbours in a word of a row whose words lie
// side by side in memory (with a word before and after).
inline uint64_t word_west(const uint64_t* row, int word) { return row[word] << 1 | row[word - 1] >> 63; }
inline uint64_t word_east(const uint64_t* row, int word) { return row[word] >> 1 | row[word + 1] << 63; }

// A cell's 3 x 3 block as the kernel numbers it: a triplet for each row,
// 1 for the west cell, 2 for the middle one, 4 for the east one (a row's
// consecutive bits), and the block 64 times the row above's triplet, plus
// 8 times its own row's (which holds the cell's own state) plus the row
// below's. The rule's genes number the eight neighbours by their weights
// (engine/chromosome.h).
constexpr int BLOCKS = 512;

constexpr int block_gene(int block) {
  const int above = block >> 6, own = block >> 3 & 7, below = block & 7;
  return (above & 1) * NEIGHBOUR_NW | (above >> 1 & 1) * NEIGHBOUR_N | (above >> 2 & 1) * NEIGHBOUR_NE |
         (own >> 2 & 1) * NEIGHBOUR_E | (below >> 2 & 1) * NEIGHBOUR_SE | (below >> 1 & 1) * NEIGHBOUR_S |
         (below & 1) * NEIGHBOUR_SW | (own & 1) * NEIGHBOUR_W;
}

constexpr bool block_self(int block) { return (block >> 4 & 1) != 0; }

constexpr int gene_block(int gene, bool self) {
  const int above = (gene >> 7 & 1) | (gene >> 5 & 2) | (gene >> 3 & 4), own = (gene & 1) | int{self} << 1 | (gene >> 2 & 4);
  return above << 6 | own << 3 | (gene >> 1 & 7);
}

// Each block is one gene with one state.
constexpr bool blocks_name_genes_once() {
  for (int block = 0; block < BLOCKS; ++block)
    if (gene_block(block_gene(block), block_self(block)) != block)
      return false;
  return true;
}
static_assert(blocks_name_genes_once());

// The rule as the kernel reads it, a bit for each block (bit b % 8 of
// byte b / 8): `decisions` whether the cell lives next, `unused` whether
// the block's gene has its used flag still 0.
struct RuleBits {
  uint8_t decisions[BLOCKS / 8];
  uint8_t unused[BLOCKS / 8];
  int unused_genes; // whose bits are set in `unused`
};

// The most rows of cells a sweep runs over.
constexpr int STEP_ROWS_MAX = 256;

// Words per row of a plane of cells: the row's four, and a word of dead
// cells before and after them.
constexpr int PLANE_WORDS = 6;

// Where a generation drew the cells of one word of a row: bit i of `drawn`
// is column 64 * word + i, alive or dead as bit i of `alive` says.
struct ChangedWord {
  int16_t row, word;
  uint64_t drawn, alive;
};

// One generation: each row's words are applied (every cell takes its
// decided state and the cells that came alive have lived), and the words
// whose 3 x 3 surroundings changed are decided again. Row r of the grid is
// row r + 1 of each plane (rows 0 and rows + 1 are dead cells); a pass has
// at most STEP_ROWS_MAX rows.
//
// Applied are all four words of each row from first to last with a bit set
// in words[row] (bit k word k; ALL_WORDS to apply every row). A word whose
// bit is not set holds its live cells as decided, and they have lived:
// applying it changes nothing. Every word of the rows decide_first to
// decide_last is decided again as well, and with such rows or with
// `whole_rows` every word of the rows the sweep runs over (those whose
// surroundings did not change come out as they were, and are not named
// decided). On entry no word may be set outside the rows first to last; on
// return words[row] holds the words decided, for every row, and none is
// set outside the rows the result names.
//
// With a `window` (the view's columns in each word) the applied cells of
// the rows view_first to view_last are drawn: those that changed with
// `draw_changed`, else every cell alive before or after, a live one in
// COLOUR_DRAWN_LIVE, a dead one in COLOUR_HAS_LIVED. Where frame_at[row][k]
// is an offset, the cells of word k are the frame bytes from it on and are
// drawn there; any other word with a cell to draw is appended to `drawn`,
// in row order, for the caller to draw.
struct StepPass {
  uint64_t (*alive)[PLANE_WORDS];
  uint64_t (*next)[PLANE_WORDS];
  uint64_t (*lived)[PLANE_WORDS];
  uint8_t* words;
  int first, last, rows;
  int decide_first, decide_last;
  const uint64_t* window;
  int view_first, view_last;
  bool draw_changed;
  bool whole_rows;
  uint8_t* frame;
  const int32_t (*frame_at)[4]; // -1: not consecutive frame bytes
  ChangedWord* drawn;
};

// Small enough to come back in registers.
struct StepResult {
  int next_change;                     // in the cells decided alive
  int16_t drawn;                       // words appended to `drawn`
  int16_t first_decided, last_decided; // rows with words decided
  int16_t decided;                     // words named decided
  bool drew;                           // a cell was drawn
};
static_assert(sizeof(StepResult) <= 16);

// What a pass of `rows` rows with no word to apply or decide gives.
constexpr StepResult step_result_idle(int rows) { return {0, 0, static_cast<int16_t>(rows), -1, 0, false}; }

// Marks each decided cell's gene in `used` (and clears its unused bit) and
// decides each interior cell of those words by the rule into `next`.
StepResult bit_kernel_step(const StepPass& pass, RuleBits& rule, int16_t used[256]);

// The bits of 64 cell bytes: planes[0] their CELL_ALIVE bits, planes[1]
// CELL_NEXT, planes[2] CELL_HAS_LIVED. False when any byte has another bit
// set.
bool bit_kernel_pack(const uint8_t cells[64], uint64_t planes[3]);

// For each of `rows` rows of `cols` (at least 64) cell bytes, whether any
// byte is not 0, into rows_set.
void bit_kernel_rows_set(const uint8_t* cells, int rows, int cols, bool rows_set[]);

// The inverse: 64 cell bytes from the three planes.
void bit_kernel_unpack(const uint64_t planes[3], uint8_t cells[64]);

// The Highway targets compiled into the kernel (a mask of HWY_* bits), and
// the name of the one the next call will use.
int64_t bit_kernel_compiled_targets();
const char* bit_kernel_target_name();
