// The per-word work of the bit-parallel engine, compiled for every
// instruction set Highway can target here and chosen at run time for the
// processor at hand: the gene numbers and decisions of 64 cells, and the
// drawing of 64 cells into consecutive frame bytes.
#pragma once

#include <cstdint>

// Bit i of a word is the cell of column 64k + i of one row of cells, k
// from 0 to 3; the grid's columns in each word, and the interior's.
constexpr uint64_t WORD_ALL = ~uint64_t{0};
constexpr uint64_t WORD_GRID[4] = {WORD_ALL, WORD_ALL, WORD_ALL, WORD_ALL >> 1};
constexpr uint64_t WORD_INTERIOR[4] = {WORD_ALL << 1, WORD_ALL, WORD_ALL, WORD_ALL >> 2};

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

// The rule as the kernel reads it: `decisions` 512 bits, bit (self * 256 +
// gene) telling whether a cell in state `self` with that gene lives next;
// `unused` 256 bits, bit `gene` set while that gene's used flag is 0.
struct RuleBits {
  uint8_t decisions[64];
  uint8_t unused[32];
};

// Words per row of a plane of cells: the row's four, and a word of dead
// cells before and after them.
constexpr int PLANE_WORDS = 6;

// The words the evaluate phase decides again, and where it keeps its
// results. Row r of the grid is row r + 1 of each plane (rows 0 and
// rows + 1 are dead cells). Bit k of words[r] chooses word k of grid row r,
// for the rows first to last. `listed` and `candidates` hold the sizes of
// each word's lists: the cells alive or decided alive, and those with a
// live cell in their 3 x 3 block.
struct DecidePass {
  const uint64_t (*alive)[PLANE_WORDS];
  uint64_t (*next)[PLANE_WORDS];
  const uint8_t* words;
  int first, last, rows;
  uint8_t (*listed)[4];
  uint8_t (*candidates)[4];
};

// How the totals over all words changed: cells decided alive, listed and
// candidates.
struct DecideChanges {
  int next, listed, candidates;
};

// The evaluate phase for the chosen words: each candidate's gene marked in
// `used` (and its unused bit cleared), each interior candidate decided by
// the rule into `next`, the chosen words' sizes replaced.
DecideChanges bit_kernel_decide(const DecidePass& pass, RuleBits& rule, int16_t used[256]);

// 64 cells of a row to be drawn into consecutive frame bytes: frame[offset
// + i] becomes COLOUR_DRAWN_LIVE where bit i of `alive` is set and
// COLOUR_HAS_LIVED where it is not, for each bit i set in `drawn`; the
// other bytes keep their value. offset + 64 lies within the frame.
struct DrawnWord {
  int32_t offset;
  uint64_t drawn, alive;
};

// Draws `count` words in their order.
void bit_kernel_draw(uint8_t* frame, const DrawnWord* words, int count);

// The bits of 64 cell bytes: planes[0] their CELL_ALIVE bits, planes[1]
// CELL_NEXT, planes[2] CELL_HAS_LIVED. False when any byte has another bit
// set.
bool bit_kernel_pack(const uint8_t cells[64], uint64_t planes[3]);

// The inverse: 64 cell bytes from the three planes.
void bit_kernel_unpack(const uint64_t planes[3], uint8_t cells[64]);

// The Highway targets compiled into the kernel (a mask of HWY_* bits), and
// the name of the one the next call will use.
int64_t bit_kernel_compiled_targets();
const char* bit_kernel_target_name();
