// A generation of the engine taken into the explorer's copy of it, with
// the cells that changed counted 64 an instruction on every instruction
// set Highway can target here, chosen at run time as the engine's kernel
// is: of just the rows in which it may have changed, from the generation
// before.
#pragma once

#include <cstdint>

#include "explore/grid_bits.h"

// What the rows a generation took changed.
struct GridChanges {
  int changed = 0;   // cells whose state changed
  uint64_t hash = 0; // added to the hash, modulo 2^64 (grid_word_factor)
  // The first and the last word of every row taken, ORed: the columns of
  // each that hold a live cell in those rows.
  uint64_t west = 0, east = 0;
};

// Brings rows first_row to last_row of `grid` to the engine's current
// generation, taken from `alive` (row r's words from alive + r * stride),
// and compares them with those rows of `before`, the generation before
// (which may be `grid` itself): every word that changed lies in them.
GridChanges grid_take_rows(const uint64_t* alive, int stride, int first_row, int last_row, const GridBits& before,
                           GridBits& grid);
