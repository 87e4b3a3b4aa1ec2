// The population of a run generation by generation: live cells, births and
// deaths, taken from the grid as the engine leaves it after each
// generation. Generation 0 is the starting pattern (no births or deaths);
// from then on births - deaths is the change in live cells.
//
// A generation changes cells only in the 3 x 3 blocks of the cells alive
// before it, so a sparse grid is compared there; a dense one is compared
// whole, which is then cheaper.
#pragma once

#include "engine/grid.h"

#include <cstdint>
#include <vector>

struct PopulationRow {
  int32_t generation;
  uint16_t cells;
  uint16_t births;
  uint16_t deaths;
};

class PopulationHistory {
public:
  // Rows kept for plotting: a longer run keeps every second row of the
  // first half, then every fourth, and so on, so memory stays bounded and
  // the plot still spans the whole run.
  static constexpr std::size_t CAPACITY = 1 << 18;

  PopulationHistory();

  // The grid shows the starting pattern as generation `generation`: the
  // history starts afresh.
  const PopulationRow& start(int32_t generation);
  // The grid shows the generation after the one last taken.
  const PopulationRow& step();

  bool empty() const { return rows_.empty(); }
  // The rows kept (every `stride()`-th generation of the run).
  const std::vector<PopulationRow>& rows() const { return rows_; }
  int32_t stride() const { return stride_; }

private:
  // Compares the grid with the one before, over the cells listed in
  // cells_to_check_ or over the whole grid; refreshes alive_ and live_.
  void compare(bool whole_grid, uint16_t& births, uint16_t& deaths);
  void keep(const PopulationRow& row);

  uint8_t alive_[GRID_CELLS];          // the grid as last taken
  // Offsets of the live cells as last taken, and of those being found.
  int live_cells_[GRID_CELLS];
  int next_live_cells_[GRID_CELLS];
  int* live_ = live_cells_;
  int* next_live_ = next_live_cells_;
  int live_count_ = 0;
  std::vector<PopulationRow> rows_;
  PopulationRow last_{};
  int32_t stride_ = 1;
};
