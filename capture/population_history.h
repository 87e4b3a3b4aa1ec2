// The population of a run generation by generation: live cells, births and
// deaths, taken from the grid as the engine leaves it after each
// generation. Generation 0 is the starting pattern (no births or deaths);
// from then on births - deaths is the change in live cells.
//
// The grid is compared a row's 256 cells at once where the processor's
// vectors hold them (population_count.h): the engine gives each row's live
// cells as bit words, which the bit engine holds as they are. After a generation of the bit
// engine only the rows it says it may have changed are compared; otherwise
// the whole grid.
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

  // The run screen's counter is now `counter` (the grid shows generation
  // counter - 1): the row taken when the program has computed a generation
  // since the last call, else none. The first generation of a pattern, or a
  // jump the history cannot follow, starts it afresh.
  const PopulationRow* follow(int32_t counter);
  // The generation the grid showed at the last call of follow().
  int32_t generation_seen() const { return counter_seen_ > 0 ? counter_seen_ - 1 : 0; }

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
  // Compares the grid with the one last taken, which it then is: the
  // whole grid, or only what the engine says may have changed.
  void compare(bool whole, uint16_t& births, uint16_t& deaths);
  void keep(const PopulationRow& row);

  // The grid as last taken, a row of bit words each, and its mark; the
  // grid now, when it is read whole, and which of its rows changed.
  uint64_t taken_[GRID_ROWS][GRID_ROW_WORDS]{};
  uint32_t mark_ = 0;
  uint64_t now_[GRID_ROWS][GRID_ROW_WORDS]{};
  uint8_t now_changed_[GRID_ROWS]{};
  std::vector<PopulationRow> rows_;
  PopulationRow last_{};
  int32_t stride_ = 1;
  int32_t counter_seen_ = 0;
};
