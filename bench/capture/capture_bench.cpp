// The population history beside the engine: each generation computed and
// then taken into the history, on the engine benchmarks' patterns. Against
// engine_bench's figures for the same batches this is the history's cost.
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/engine/bench_patterns.h"
#include "capture/population_history.h"

namespace {

using namespace bench_patterns;

void history_run(benchmark::State& state, const Rule& rule, const Cells& cells, int batch) {
  static const auto history = std::make_unique<PopulationHistory>();
  int64_t generations = 0, evaluated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int16_t chromosome = engine_seed(rule, cells);
    generation_step(chromosome);
    history->start(0);
    state.ResumeTiming();
    for (int i = 0; i < batch; ++i) {
      generation_step(chromosome);
      benchmark::DoNotOptimize(history->step());
      evaluated += list_end(CANDIDATE_LIST);
    }
    generations += batch;
  }
  report(state, generations, evaluated);
}

void BM_HistoryGlider(benchmark::State& s) { history_run(s, life_rule(), glider(), 256); }
void BM_HistoryRPentomino(benchmark::State& s) { history_run(s, life_rule(), r_pentomino(), 1000); }
void BM_HistorySoup(benchmark::State& s) { history_run(s, life_rule(), soup(), 1000); }
void BM_HistoryAllOn(benchmark::State& s) { history_run(s, all_on_rule(), whole_interior(), 50); }

BENCHMARK(BM_HistoryGlider);
BENCHMARK(BM_HistoryRPentomino);
BENCHMARK(BM_HistorySoup);
BENCHMARK(BM_HistoryAllOn);

} // namespace
