// The population of a run generation by generation: live cells, births and
// deaths, taken from the grid as the engine leaves it after each
// generation. Generation 0 is the starting pattern (no births or deaths);
// from then on births - deaths is the change in live cells.
//
// The whole grid is compared each time, 64 cells at once: the engine gives
// each row's live cells as bit words, which the bit engine holds as they
// are.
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
  // Compares the grid with the one last taken, which it then is.
  void compare(uint16_t& births, uint16_t& deaths);
  void keep(const PopulationRow& row);

  // The grid as last taken, and the one before, a row of bit words each.
  using Rows = uint64_t[GRID_ROWS][GRID_ROW_WORDS];
  Rows grids_[2]{};
  Rows* now_ = &grids_[0];
  Rows* before_ = &grids_[1];
  std::vector<PopulationRow> rows_;
  PopulationRow last_{};
  int32_t stride_ = 1;
};
