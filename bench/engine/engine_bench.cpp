// Generations of both engines against a full-grid scan of the same rule, on
// a sparse pattern (glider), a growing one (R-pentomino), a Life soup, the
// densest case (the whole interior alive under an all-on rule), a random
// 256-gene rule on a soup, Gosper's glider gun and a grid of still blocks. Each benchmark iteration runs a batch of
// generations from a fresh seed, generation 0 included; the counters give
// the time per generation and per cell evaluated. The argument is the
// engine: 0 bits, 1 lists.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/engine/bench_counters.h"
#include "bench/engine/bench_patterns.h"
#include "bench/engine/full_scan.h"
#include "engine/bit_kernel.h"
#include "engine/engine_select.h"

namespace {

using namespace bench_patterns;

// The seeding of each batch is not timed.
struct StateTimer {
  benchmark::State& state;
  void pause() { state.PauseTiming(); }
  void resume() { state.ResumeTiming(); }
};

void engine_run(benchmark::State& state, const EngineCase& run) {
  const EngineKind kind = state.range(0) == 0 ? EngineKind::BITS : EngineKind::LISTS;
  engine_use(kind);
  // The bit engine's instruction set, as the dispatch chose it (under the
  // cap TESSORA_SIMD sets).
  state.SetLabel(kind == EngineKind::BITS ? std::string(engine_name(kind)) + " " + bit_kernel_target_name()
                                          : engine_name(kind));
  StateTimer timer{state};
  int64_t generations = 0, evaluated = 0;
  for (auto _ : state) {
    run_batch(run, timer, [&] { evaluated += evaluated_cells(kind); });
    generations += run.batch;
  }
  report(state, generations, evaluated);
}

void scan_run(benchmark::State& state, const EngineCase& run) {
  static FullScan scan;
  int64_t generations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scan.seed(run.cells);
    state.ResumeTiming();
    for (int i = 0; i < run.scan_batch; ++i)
      benchmark::DoNotOptimize(scan.step(run.rule));
    generations += run.scan_batch;
  }
  report(state, generations, generations * INTERIOR_CELLS);
}

constexpr int BITS = 0, LISTS = 1;
[[maybe_unused]] const bool registered = [] {
  for (const EngineCase& run : engine_cases()) {
    benchmark::RegisterBenchmark(("BM_Engine" + std::string(run.name)).c_str(),
                                 [&run](benchmark::State& state) { engine_run(state, run); })
        ->Arg(BITS)
        ->Arg(LISTS);
    if (run.scan_batch > 0)
      benchmark::RegisterBenchmark(("BM_Scan" + std::string(run.name)).c_str(),
                                   [&run](benchmark::State& state) { scan_run(state, run); });
  }
  return true;
}();

} // namespace
