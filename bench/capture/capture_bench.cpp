// The population history beside the engine: each generation computed and
// then taken into the history, on the engine benchmarks' patterns, against
// the same generations computed alone; the difference is the history's
// cost. The first argument is the engine (0 bits, 1 lists), the second
// whether the history is kept (0 no, 1 yes). Generation 0 is computed and
// taken before the clock starts.
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/engine/bench_counters.h"
#include "bench/engine/bench_patterns.h"
#include "capture/population_history.h"
#include "engine/engine_select.h"

namespace {

using namespace bench_patterns;

void history_run(benchmark::State& state, const Rule& rule, const Cells& cells, int batch) {
  static const auto history = std::make_unique<PopulationHistory>();
  const EngineKind kind = state.range(0) == 0 ? EngineKind::BITS : EngineKind::LISTS;
  const bool keep = state.range(1) != 0;
  engine_use(kind);
  state.SetLabel(std::string(engine_name(kind)) + (keep ? " with history" : " alone"));
  int64_t generations = 0, evaluated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int16_t chromosome = engine_seed(rule, cells);
    generation_step(chromosome);
    history->start(0);
    state.ResumeTiming();
    for (int i = 0; i < batch; ++i) {
      generation_step(chromosome);
      if (keep)
        benchmark::DoNotOptimize(history->step());
      evaluated += evaluated_cells(kind);
    }
    generations += batch;
  }
  report(state, generations, evaluated);
}

void BM_HistoryGlider(benchmark::State& s) { history_run(s, life_rule(), glider(), 256); }
void BM_HistoryRPentomino(benchmark::State& s) { history_run(s, life_rule(), r_pentomino(), 1000); }
void BM_HistorySoup(benchmark::State& s) { history_run(s, life_rule(), soup(), 1000); }
void BM_HistoryAllOn(benchmark::State& s) { history_run(s, all_on_rule(), whole_interior(), 1000); }

void each_engine_with_and_without(benchmark::internal::Benchmark* b) {
  b->ArgsProduct({{0, 1}, {0, 1}});
}

BENCHMARK(BM_HistoryGlider)->Apply(each_engine_with_and_without);
BENCHMARK(BM_HistoryRPentomino)->Apply(each_engine_with_and_without);
BENCHMARK(BM_HistorySoup)->Apply(each_engine_with_and_without);
BENCHMARK(BM_HistoryAllOn)->Apply(each_engine_with_and_without);

} // namespace
