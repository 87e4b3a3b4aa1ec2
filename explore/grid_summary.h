// The summaries of generations the explorer keeps, with the population
// counted 64 cells an instruction on every instruction set Highway can
// target here, chosen at run time as the engine's kernel is: of a whole
// generation, of some of its rows, or of just the rows in which a
// generation of the engine may have changed, from the summary of the one
// before.
#pragma once

#include <cstdint>

#include "explore/grid_bits.h"

// The generation against `before`, over every row.
GridSummary grid_summary(const GridBits& now, const GridBits& before);
// The same over rows first_row to last_row alone (none outside them may
// hold a live cell or differ).
GridSummary grid_summary_rows(const GridBits& now, const GridBits& before, int first_row, int last_row);

// What the rows a generation took changed.
struct GridChanges {
  int changed = 0;   // cells whose state changed
  uint64_t hash = 0; // added to the hash, modulo 2^64 (grid_word_factor)
};

// Brings rows first_row to last_row of `grid` to the engine's current
// generation, taken from `alive` (row r's words from alive + r * stride),
// and compares them with those rows of `before`, the generation before
// (which may be `grid` itself): every word that changed lies in them.
GridChanges grid_take_rows(const uint64_t* alive, int stride, int first_row, int last_row, const GridBits& before,
                           GridBits& grid);
