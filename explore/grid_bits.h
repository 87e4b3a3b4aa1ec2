// A generation of the grid as bits, the way the bit engine holds it: four
// 64-bit words a row, bit i of word k the cell of column 64k + i (the last
// word's top bit lies past the grid and is always 0).
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/bit_engine.h"
#include "engine/bit_kernel.h"
#include "engine/grid.h"

constexpr int GRID_WORDS = BitEngine::WORDS;

struct CellBox {
  int first_row = GRID_ROWS, last_row = -1, first_col = GRID_COLS, last_col = -1;
  bool empty() const { return last_row < 0; }
  int height() const { return last_row - first_row + 1; }
  int width() const { return last_col - first_col + 1; }
};

struct GridBits {
  uint64_t words[GRID_ROWS][GRID_WORDS];

  bool alive(int row, int col) const { return words[row][col / 64] >> (col % 64) & 1; }
  void set(int row, int col) { words[row][col / 64] |= uint64_t{1} << (col % 64); }
  void reset(int row, int col) { words[row][col / 64] &= ~(uint64_t{1} << (col % 64)); }
  bool operator==(const GridBits& other) const { return std::memcmp(words, other.words, sizeof words) == 0; }

  // The box of the live cells of rows first_row to last_row.
  CellBox box(int first_row = 0, int last_row = GRID_ROWS - 1) const {
    CellBox box;
    uint64_t columns[GRID_WORDS]{};
    for (int row = first_row; row <= last_row; ++row) {
      uint64_t any = 0;
      for (int word = 0; word < GRID_WORDS; ++word) {
        columns[word] |= words[row][word];
        any |= words[row][word];
      }
      if (any != 0) {
        box.first_row = std::min(box.first_row, row);
        box.last_row = row;
      }
    }
    for (int word = 0; word < GRID_WORDS; ++word)
      if (columns[word] != 0) {
        box.first_col = std::min(box.first_col, word * 64 + std::countr_zero(columns[word]));
        box.last_col = word * 64 + 63 - std::countl_zero(columns[word]);
      }
    return box;
  }

  // `width` (1 to 64) cells of a row from column `col` (which may lie
  // before the grid or run past it: those cells are dead), bit j for
  // column col + j.
  uint64_t span(int row, int col, int width) const {
    uint64_t bits = 0;
    for (int j = 0; j < width; ++j) {
      const int c = col + j;
      if (c >= 0 && c < GRID_COLS && alive(row, c))
        bits |= uint64_t{1} << j;
    }
    return bits;
  }
};

// A generation's hash is the sum of its words, each XORed with its
// position's factor: a generation's hash follows from the one before and
// the words that changed. Equal generations have equal hashes; unequal ones
// that collide are told apart by comparing them whole.
constexpr uint64_t grid_word_factor(int row, int index) {
  uint64_t x = static_cast<uint64_t>(row * GRID_WORDS + index + 1) * 0x9E3779B97F4A7C15u;
  x = (x ^ (x >> 31)) * 0xBF58476D1CE4E5B9u;
  return x ^ (x >> 29);
}
