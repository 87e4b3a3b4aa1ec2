// Generations of both engines against a full-grid scan of the same rule, on
// a sparse pattern (glider), a growing one (R-pentomino), a Life soup, the
// densest case (the whole interior alive under an all-on rule) and a random
// 256-gene rule on a soup. Each benchmark iteration runs a batch of
// generations from a fresh seed, generation 0 included; the counters give
// the time per generation and per cell evaluated. The argument is the
// engine: 0 bits, 1 lists.
#include <array>
#include <bit>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_rules.h"
#include "bench/engine/full_scan.h"
#include "engine/chromosome.h"
#include "engine/engine_select.h"
#include "engine/generation.h"
#include "engine/grid.h"
#include "engine/lists.h"
#include "platform/backend.h"
#include "screen/view.h"

namespace {

using Cells = std::vector<std::pair<int16_t, int16_t>>;

Cells shifted(Cells cells, int16_t row, int16_t col) {
  for (auto& cell : cells)
    cell = {static_cast<int16_t>(cell.first + row), static_cast<int16_t>(cell.second + col)};
  return cells;
}

Cells glider() { return shifted({{0, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}, 99, 126); }
Cells r_pentomino() { return shifted({{0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 1}}, 99, 126); }

Cells soup() {
  std::mt19937 random(1234);
  std::bernoulli_distribution lives(0.5);
  Cells cells;
  for (int16_t row = 1; row < GRID_ROWS - 1; ++row)
    for (int16_t col = 1; col < GRID_COLS - 1; ++col)
      if (lives(random))
        cells.emplace_back(row, col);
  return cells;
}

Cells whole_interior() {
  Cells cells;
  for (int16_t row = 1; row < GRID_ROWS - 1; ++row)
    for (int16_t col = 1; col < GRID_COLS - 1; ++col)
      cells.emplace_back(row, col);
  return cells;
}

// The run loop's view of the engine: chromosome 0 holds the rule, the
// pattern is seeded as the pattern loader does, the normal view is drawn.
int16_t engine_seed(const Rule& rule, const Cells& cells) {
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

void report(benchmark::State& state, int64_t generations, int64_t evaluated) {
  using benchmark::Counter;
  state.counters["ns_per_gen"] = Counter(double(generations), Counter::kIsRate | Counter::kInvert);
  state.counters["ns_per_cell"] = Counter(double(evaluated), Counter::kIsRate | Counter::kInvert);
  state.counters["cells_per_gen"] = Counter(double(evaluated) / double(generations));
}

void engine_run(benchmark::State& state, const Rule& rule, const Cells& cells, int batch) {
  const EngineKind kind = state.range(0) == 0 ? EngineKind::BITS : EngineKind::LISTS;
  engine_use(kind);
  state.SetLabel(engine_name(kind));
  int64_t generations = 0, evaluated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    int16_t chromosome = engine_seed(rule, cells);
    state.ResumeTiming();
    for (int i = 0; i < batch; ++i) {
      benchmark::DoNotOptimize(generation_step(chromosome));
      evaluated += list_end(CANDIDATE_LIST);
    }
    generations += batch;
  }
  report(state, generations, evaluated);
}

void scan_run(benchmark::State& state, const Rule& rule, const Cells& cells, int batch) {
  static FullScan scan;
  int64_t generations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scan.seed(cells);
    state.ResumeTiming();
    for (int i = 0; i < batch; ++i)
      benchmark::DoNotOptimize(scan.step(rule));
    generations += batch;
  }
  report(state, generations, generations * INTERIOR_CELLS);
}

// Gliders: 256 generations keep it clear of the edge.
void BM_EngineGlider(benchmark::State& s) { engine_run(s, life_rule(), glider(), 256); }
void BM_ScanGlider(benchmark::State& s) { scan_run(s, life_rule(), glider(), 256); }
void BM_EngineRPentomino(benchmark::State& s) { engine_run(s, life_rule(), r_pentomino(), 1000); }
void BM_EngineRPentomino10000(benchmark::State& s) { engine_run(s, life_rule(), r_pentomino(), 10000); }
void BM_ScanRPentomino(benchmark::State& s) { scan_run(s, life_rule(), r_pentomino(), 1000); }
void BM_EngineSoup(benchmark::State& s) { engine_run(s, life_rule(), soup(), 1000); }
void BM_EngineSoup3000(benchmark::State& s) { engine_run(s, life_rule(), soup(), 3000); }
void BM_ScanSoup(benchmark::State& s) { scan_run(s, life_rule(), soup(), 1000); }
void BM_EngineAllOn(benchmark::State& s) { engine_run(s, all_on_rule(), whole_interior(), 1000); }
void BM_ScanAllOn(benchmark::State& s) { scan_run(s, all_on_rule(), whole_interior(), 50); }
void BM_EngineRandomRule(benchmark::State& s) { engine_run(s, random_rule(), soup(), 1000); }

constexpr int BITS = 0, LISTS = 1;
BENCHMARK(BM_EngineGlider)->Arg(BITS)->Arg(LISTS);
BENCHMARK(BM_ScanGlider);
BENCHMARK(BM_EngineRPentomino)->Arg(BITS)->Arg(LISTS);
BENCHMARK(BM_EngineRPentomino10000)->Arg(BITS)->Arg(LISTS);
BENCHMARK(BM_ScanRPentomino);
BENCHMARK(BM_EngineSoup)->Arg(BITS)->Arg(LISTS);
BENCHMARK(BM_EngineSoup3000)->Arg(BITS)->Arg(LISTS);
BENCHMARK(BM_ScanSoup);
BENCHMARK(BM_EngineAllOn)->Arg(BITS)->Arg(LISTS);
BENCHMARK(BM_ScanAllOn);
BENCHMARK(BM_EngineRandomRule)->Arg(BITS)->Arg(LISTS);

} // namespace
