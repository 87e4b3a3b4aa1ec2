// The births and deaths between two generations of the grid, counted 64
// cells a lane for every instruction set Highway can target here, chosen at
// run time as the engine's kernel is.
#pragma once

#include <cstdint>

#include "engine/grid.h"

struct PopulationCounts {
  int born = 0, died = 0;
};

// The cells of the rows that rows.row_words names (rows.first_row to
// rows.last_row) that came alive and died since `taken`; those rows of
// `taken` become the grid's now.
PopulationCounts population_count_rows(const GridAliveChanges& rows, uint64_t (*taken)[GRID_ROW_WORDS]);
