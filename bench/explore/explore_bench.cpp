// Rules a second tried by the explorer, four soups of 500 generations each
// (the defaults of tessora-explore): of each family on one thread, and
// random rules on one thread and on several, each thread with its own work
// space as tessora-explore's are.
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

// One thread on each family: what tessora-explore --jobs 1 does for each
// rule.
void family_rules(benchmark::State& state) {
  const TrialSettings settings{4, 0.5, 500};
  RuleTrial trial(settings);
  Family family;
  family.kind = static_cast<FamilyKind>(state.range(0));
  state.SetLabel(family_describe(family));
  uint64_t index = 0;
  for (auto _ : state) {
    const uint64_t seed = seed_of_rule(1, index++);
    benchmark::DoNotOptimize(trial.run(family_rule(family, seed), seed));
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(family_rules)
    ->Name("family_rules_G500_K4")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->Arg(static_cast<int>(FamilyKind::RANDOM))
    ->Arg(static_cast<int>(FamilyKind::ISOTROPIC))
    ->Arg(static_cast<int>(FamilyKind::TOTALISTIC));

BENCHMARK(rules)->Name("random_rules_G500_K4")->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime()->ThreadRange(
    1, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));

} // namespace
