// One soup under one rule: a random square of cells in the middle of the
// grid, run until it dies, repeats, fills the grid or reaches the last
// generation, with what it did measured on the way.
#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

#include "explore/families.h"
#include "explore/grid_bits.h"
#include "explore/objects.h"
#include "explore/seeds.h"
#include "explore/soup_engine.h"

// The soup's square: SOUP_SIDE cells a side, centred on the grid's centre.
constexpr int SOUP_SIDE = 32;
constexpr int SOUP_FIRST_ROW = GRID_CENTRE_ROW - SOUP_SIDE / 2;
constexpr int SOUP_FIRST_COL = GRID_CENTRE_COL - SOUP_SIDE / 2;
// The longest period told from a soup that keeps changing.
constexpr int PERIOD_BOUND = 120;
// The grid is full when the live cells reach all four edges of the interior
// with at least this many alive.
constexpr int FILL_POPULATION = INTERIOR_CELLS / 8;
// Objects are surveyed every SURVEY_INTERVAL generations, and in the last
// one, while no more than SURVEY_POPULATION cells live.
constexpr int SURVEY_INTERVAL = 25;
constexpr int SURVEY_POPULATION = 4096;

// Calls cell(row, col) for each live cell of soup `soup_seed` as it is set
// up: its generation 0.
template <typename Cell> void soup_cells(double density, uint64_t soup_seed, Cell&& cell) {
  static_assert(SOUP_SIDE <= 64);
  SeedRandom random(soup_seed);
  // A row's draws first, one bit each, then its live cells from west to
  // east: no branch waits on a draw.
  for (int row = SOUP_FIRST_ROW; row < SOUP_FIRST_ROW + SOUP_SIDE; ++row) {
    uint64_t alive = 0;
    for (int j = 0; j < SOUP_SIDE; ++j)
      alive |= uint64_t{random.chance(density)} << j;
    for (; alive != 0; alive &= alive - 1)
      cell(row, SOUP_FIRST_COL + std::countr_zero(alive));
  }
}

enum class SoupOutcome {
  DIES,     // no cell alive
  FREEZES,  // a generation equals the one before
  PERIODIC, // a generation equals one 2 to PERIOD_BOUND generations before
  FILLS,    // the live cells reach every edge of the grid, FILL_POPULATION or more of them
  RUNS,     // none of these by the last generation
};

struct SoupMeasures {
  SoupOutcome outcome = SoupOutcome::RUNS;
  int settled = 0; // the generation it died, filled, or first of its cycle; the last one when it runs
  int period = 0;  // of the cycle, 1 for frozen; 0 otherwise
  int initial = 0, final = 0, peak = 0; // populations: generation 0, the last run, the largest
  double activity = 0;      // mean fraction of the interior that changed a generation
  double late_activity = 0; // the same over the cycle, or over the last quarter of the generations run
};

class SoupRun {
public:
  explicit SoupRun(int generations);
  // Runs soup `soup_seed` of density `density` for up to the generations
  // given; surveys its objects into `finder`.
  // `watch`, when given, is shown every generation run, from 0.
  using Watch = std::function<void(int generation, const GridBits& cells)>;
  SoupMeasures run(const RuleGenes& genes, double density, uint64_t soup_seed, ObjectFinder& finder,
                   const Watch* watch = nullptr);
  // Of the run just made: the generation it ended on, and the population
  // and the changed cells of each generation run (from generation 0).
  const GridBits& last() const { return ring_[last_slot_]; }
  const std::vector<int>& populations() const { return populations_; }

private:
  int generations_;
  SoupEngine engine_;
  std::vector<GridBits> ring_; // the last PERIOD_BOUND + 1 generations
  struct RowSpan {
    int first = GRID_ROWS, last = -1;
  };
  std::vector<RowSpan> rows_; // of each, the rows that may hold live cells
  std::vector<uint64_t> hashes_;
  // How many of the hashes of the generations a generation is compared
  // with fall in each bucket (by their low bits): where none does, none
  // of them is equal to it.
  static constexpr int HASH_BUCKETS = 1024;
  uint8_t bucket_hashes_[HASH_BUCKETS];
  std::vector<int> populations_, changes_;
  GridBits empty_{};
  int last_slot_ = 0;
};
