// The counters the engine benchmarks report: time per generation and, where
// the engine counts them, per cell evaluated.
#pragma once

#include <cstdint>

#include <benchmark/benchmark.h>

namespace bench_patterns {

inline void report(benchmark::State& state, int64_t generations, int64_t evaluated) {
  using benchmark::Counter;
  state.counters["ns_per_gen"] = Counter(double(generations), Counter::kIsRate | Counter::kInvert);
  if (evaluated == 0)
    return;
  state.counters["ns_per_cell"] = Counter(double(evaluated), Counter::kIsRate | Counter::kInvert);
  state.counters["cells_per_gen"] = Counter(double(evaluated) / double(generations));
}

} // namespace bench_patterns
