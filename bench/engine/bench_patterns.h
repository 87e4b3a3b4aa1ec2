// The patterns and rules the engine benchmarks run, seeded as the run loop
// sees them, the cases made of them and a batch of a case's generations;
// shared with the benchmarks of what runs beside the engine and with the
// timing of the WebAssembly build, which has no Google Benchmark.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

#include "engine/chromosome.h"
#include "engine/engine_select.h"
#include "engine/generation.h"
#include "engine/grid.h"
#include "engine/lists.h"
#include "platform/front/backend.h"
#include "ruletools/birth_survival.h"
#include "screen/view.h"

namespace bench_patterns {

using Cells = std::vector<std::pair<int16_t, int16_t>>;
using Rule = RuleGenes;

inline Rule life_rule() { return rule_totalistic_genes("3", "23"); }

inline Rule all_on_rule() {
  Rule rule;
  rule.fill(BEHAVIOUR_ON);
  return rule;
}

// Codes 1 to 4, each gene drawn at random (the same rule every time).
inline Rule random_rule() {
  std::mt19937 random(99);
  Rule rule;
  for (int16_t& code : rule)
    code = static_cast<int16_t>(1 + random() % 4);
  return rule;
}

inline Cells shifted(Cells cells, int16_t row, int16_t col) {
  for (auto& cell : cells)
    cell = {static_cast<int16_t>(cell.first + row), static_cast<int16_t>(cell.second + col)};
  return cells;
}

inline Cells glider() { return shifted({{0, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}, 99, 126); }
inline Cells r_pentomino() { return shifted({{0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 1}}, 99, 126); }

// Gosper's glider gun, a row of text for each row of cells ('*' alive).
inline constexpr const char* GOSPER_GUN[] = {
    "........................*",
    "......................*.*",
    "............**......**............**",
    "...........*...*....**............**",
    "**........*.....*...**",
    "**........*...*.**....*.*",
    "..........*.....*.......*",
    "...........*...*",
    "............**",
};
// Where its top left cell lies: its gliders cross the grid to the south-east.
constexpr int16_t GOSPER_GUN_ROW = 10, GOSPER_GUN_COL = 17;

inline Cells gosper_gun() {
  Cells cells;
  for (int16_t row = 0; row < static_cast<int16_t>(std::size(GOSPER_GUN)); ++row)
    for (int16_t col = 0; GOSPER_GUN[row][col] != '\0'; ++col)
      if (GOSPER_GUN[row][col] == '*')
        cells.emplace_back(row, col);
  return shifted(cells, GOSPER_GUN_ROW, GOSPER_GUN_COL);
}

// The interior tiled with blocks a cell apart: nothing ever changes.
inline Cells blocks() {
  Cells cells;
  for (int16_t row = 1; row + 1 < GRID_ROWS - 1; row += 3)
    for (int16_t col = 1; col + 1 < GRID_COLS - 1; col += 3)
      for (auto [r, c] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}})
        cells.emplace_back(static_cast<int16_t>(row + r), static_cast<int16_t>(col + c));
  return cells;
}

inline Cells soup() {
  std::mt19937 random(1234);
  std::bernoulli_distribution lives(0.5);
  Cells cells;
  for (int16_t row = 1; row < GRID_ROWS - 1; ++row)
    for (int16_t col = 1; col < GRID_COLS - 1; ++col)
      if (lives(random))
        cells.emplace_back(row, col);
  return cells;
}

inline Cells whole_interior() {
  Cells cells;
  for (int16_t row = 1; row < GRID_ROWS - 1; ++row)
    for (int16_t col = 1; col < GRID_COLS - 1; ++col)
      cells.emplace_back(row, col);
  return cells;
}

// The run loop's view of the engine: chromosome 0 holds the rule, the
// pattern is seeded as the pattern loader does, the normal view is drawn.
inline int16_t engine_seed(const Rule& rule, const Cells& cells) {
  static const int16_t chromosome = [] {
    platform_reset();
    view_select_normal();
    return chromosome_allocate();
  }();
  for (int gene = 0; gene < GENE_COUNT; ++gene)
    chromosome_set_gene_behaviour(chromosome, gene, rule[gene]);
  generation_begin_seeding(chromosome);
  for (auto [row, col] : cells)
    grid_schedule_update(row, col, CELL_NEXT);
  list_set_list_end(UPDATE_LIST);
  return chromosome;
}

// The cells the lists engine's last generation evaluated. The bit engine
// counts its lists' ends only when asked, which costs more than a
// generation: its runs report no cells.
inline int64_t evaluated_cells(EngineKind kind) { return kind == EngineKind::LISTS ? list_end(CANDIDATE_LIST) : 0; }

// Each engine benchmark's pattern and rule, and the generations a batch
// runs from a fresh seed; the full-grid scan's batch where it is measured
// too. The name is the benchmarks' own: BM_Engine<name>, BM_Scan<name>.
struct EngineCase {
  const char* name;
  Rule rule;
  Cells cells;
  int batch;
  int scan_batch;
};

inline const std::vector<EngineCase>& engine_cases() {
  static const std::vector<EngineCase> cases = {
      // 256 generations keep the glider clear of the edge.
      {"Glider", life_rule(), glider(), 256, 256},
      {"RPentomino", life_rule(), r_pentomino(), 1000, 1000},
      {"RPentomino10000", life_rule(), r_pentomino(), 10000, 0},
      {"Soup", life_rule(), soup(), 1000, 1000},
      {"Soup3000", life_rule(), soup(), 3000, 0},
      // The scan's 50 generations cost as much as the engine's 1,000 many times over.
      {"AllOn", all_on_rule(), whole_interior(), 1000, 50},
      {"RandomRule", random_rule(), soup(), 1000, 0},
      {"GosperGun", life_rule(), gosper_gun(), 10000, 0},
      {"Blocks", life_rule(), blocks(), 1000, 0},
  };
  return cases;
}

// One batch of the case on the engine in use: seeded afresh between
// timer.pause() and timer.resume(), then its generations, generation 0
// included, each followed by after_step().
template <class Timer, class AfterStep>
void run_batch(const EngineCase& run, Timer& timer, AfterStep after_step) {
  timer.pause();
  const int16_t chromosome = engine_seed(run.rule, run.cells);
  timer.resume();
  for (int i = 0; i < run.batch; ++i) {
    generation_step(chromosome);
    after_step();
  }
}

// The live cells of the grid, counted and hashed (each row's words folded
// in by FNV-1a's step), to tell that two builds' runs ended on the same cells.
struct GridCells {
  int population = 0;
  uint64_t hash = 14695981039346656037u;
};

inline GridCells grid_cells() {
  GridCells cells;
  uint64_t words[GRID_ROW_WORDS];
  for (int16_t row = 0; row < GRID_ROWS; ++row) {
    grid_alive_row(row, words);
    for (uint64_t word : words) {
      cells.population += std::popcount(word);
      cells.hash = (cells.hash ^ word) * 1099511628211u;
    }
  }
  return cells;
}

} // namespace bench_patterns
