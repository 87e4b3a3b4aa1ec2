// Generations of both engines against a full-grid scan of the same rule, on
// a sparse pattern (glider), a growing one (R-pentomino), a Life soup, the
// densest case (the whole interior alive under an all-on rule), a random
// 256-gene rule on a soup, Gosper's glider gun and a grid of still blocks. Each benchmark iteration runs a batch of
// generations from a fresh seed, generation 0 included; the counters give
// the time per generation and per cell evaluated. The argument is the
// engine: 0 bits, 1 lists.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/engine/bench_patterns.h"
#include "bench/engine/full_scan.h"
#include "engine/bit_kernel.h"
#include "engine/engine_select.h"

namespace {

using namespace bench_patterns;

void engine_run(benchmark::State& state, const Rule& rule, const Cells& cells, int batch) {
  const EngineKind kind = state.range(0) == 0 ? EngineKind::BITS : EngineKind::LISTS;
  engine_use(kind);
  // The bit engine's instruction set, as the dispatch chose it (under the
  // cap TESSORA_SIMD sets).
  state.SetLabel(kind == EngineKind::BITS ? std::string(engine_name(kind)) + " " + bit_kernel_target_name()
                                          : engine_name(kind));
  int64_t generations = 0, evaluated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    int16_t chromosome = engine_seed(rule, cells);
    state.ResumeTiming();
    for (int i = 0; i < batch; ++i) {
      benchmark::DoNotOptimize(generation_step(chromosome));
      evaluated += evaluated_cells(kind);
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
void BM_EngineGosperGun(benchmark::State& s) { engine_run(s, life_rule(), gosper_gun(), 10000); }
void BM_EngineBlocks(benchmark::State& s) { engine_run(s, life_rule(), blocks(), 1000); }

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
BENCHMARK(BM_EngineGosperGun)->Arg(BITS)->Arg(LISTS);
BENCHMARK(BM_EngineBlocks)->Arg(BITS)->Arg(LISTS);

} // namespace
