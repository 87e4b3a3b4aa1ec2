// Generations of the engine against a full-grid scan of the same rule, on a
// sparse pattern (glider), a growing one (R-pentomino), a Life soup and the
// densest case (the whole interior alive under an all-on rule). Each
// benchmark iteration runs a batch of generations from a fresh seed; the
// counters give the time per generation and per cell evaluated.
#include <benchmark/benchmark.h>

#include "bench/engine/bench_patterns.h"
#include "bench/engine/full_scan.h"

namespace {

using namespace bench_patterns;

void engine_run(benchmark::State& state, const Rule& rule, const Cells& cells, int batch) {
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
void BM_ScanRPentomino(benchmark::State& s) { scan_run(s, life_rule(), r_pentomino(), 1000); }
void BM_EngineSoup(benchmark::State& s) { engine_run(s, life_rule(), soup(), 1000); }
void BM_ScanSoup(benchmark::State& s) { scan_run(s, life_rule(), soup(), 1000); }
void BM_EngineAllOn(benchmark::State& s) { engine_run(s, all_on_rule(), whole_interior(), 50); }
void BM_ScanAllOn(benchmark::State& s) { scan_run(s, all_on_rule(), whole_interior(), 50); }

BENCHMARK(BM_EngineGlider);
BENCHMARK(BM_ScanGlider);
BENCHMARK(BM_EngineRPentomino);
BENCHMARK(BM_ScanRPentomino);
BENCHMARK(BM_EngineSoup);
BENCHMARK(BM_ScanSoup);
BENCHMARK(BM_EngineAllOn);
BENCHMARK(BM_ScanAllOn);

} // namespace
