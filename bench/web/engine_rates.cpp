// The bit engine's time per generation on the engine benchmarks' cases,
// timed by the program itself: built for WebAssembly too (Node runs it),
// where Google Benchmark is not. Each round runs batches of a case, each
// from a fresh seed (not timed), generation 0 included, until 0.1 s of
// generations; the median of ROUNDS rounds (5) is printed with the
// instruction set and, to tell that every build computed the same, the
// population and a hash of the cells after the last batch.
//
//   node --no-experimental-fetch build-web/bench/web/engine_rates.js [ROUNDS]
//   build/bench/web/engine_rates [ROUNDS]     (natively, under TESSORA_SIMD)
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <string_view>
#include <vector>

#include "bench/engine/bench_patterns.h"
#include "engine/bit_kernel.h"
#include "engine/engine_select.h"

namespace {

using namespace bench_patterns;
using Clock = std::chrono::steady_clock;

constexpr auto ROUND_TIME = std::chrono::milliseconds(100);
constexpr int MAX_ROUNDS = 100;

// Runs from its making on, but between pause and resume (the seeding).
class Stopwatch {
public:
  void pause() { elapsed_ += Clock::now() - started_; }
  void resume() { started_ = Clock::now(); }
  Clock::duration elapsed() const { return elapsed_ + (Clock::now() - started_); }

private:
  Clock::duration elapsed_{};
  Clock::time_point started_ = Clock::now();
};

// Nanoseconds per generation of one round.
double round_rate(const EngineCase& run) {
  Stopwatch watch;
  long generations = 0;
  while (watch.elapsed() < ROUND_TIME) {
    run_batch(run, watch, [] {});
    generations += run.batch;
  }
  return std::chrono::duration<double, std::nano>(watch.elapsed()).count() / double(generations);
}

} // namespace

int main(int argc, char** argv) {
  int rounds = 5;
  const std::string_view given = argc == 2 ? argv[1] : "5";
  const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), rounds);
  if (argc > 2 || error != std::errc() || end != given.data() + given.size() || rounds < 1 || rounds > MAX_ROUNDS) {
    std::fprintf(stderr, "engine_rates: usage: engine_rates [ROUNDS] (1 to %d, default 5)\n", MAX_ROUNDS);
    return 2;
  }
  engine_use(EngineKind::BITS);
  std::printf("bits %s, median of %d rounds\n", bit_kernel_target_name(), rounds);
  std::printf("%-16s %11s %10s %10s %16s\n", "case", "generations", "ns/gen", "population", "cells hash");
  for (const EngineCase& run : engine_cases()) {
    std::vector<double> rates;
    for (int round = 0; round < rounds; ++round)
      rates.push_back(round_rate(run));
    std::sort(rates.begin(), rates.end());
    const GridCells cells = grid_cells();
    std::printf("%-16s %11d %10.1f %10d %016" PRIx64 "\n", run.name, run.batch, rates[rates.size() / 2],
                cells.population, cells.hash);
    std::fflush(stdout);
  }
  return 0;
}
