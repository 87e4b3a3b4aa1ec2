// Rules a second tried by the explorer: random rules, four soups of 500
// generations each (the defaults of tessora-explore), on one thread and on
// several, each thread with its own work space as tessora-explore's are.
#include <benchmark/benchmark.h>

#include <thread>

#include "explore/families.h"
#include "explore/rule_trial.h"
#include "explore/seeds.h"

namespace {

void rules(benchmark::State& state) {
  const TrialSettings settings{4, 0.5, 500};
  RuleTrial trial(settings);
  const Family family; // random
  // The threads take disjoint runs of rule numbers, as the batches do.
  uint64_t index = static_cast<uint64_t>(state.thread_index()) << 32;
  for (auto _ : state) {
    const uint64_t seed = seed_of_rule(1, index++);
    benchmark::DoNotOptimize(trial.run(family_rule(family, seed), seed));
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(rules)->Name("random_rules_G500_K4")->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime()->ThreadRange(
    1, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));

} // namespace
