// What names a run: everything that decides its results. Two runs with the
// same parameters write the same files; the shards of a run differ only in
// their slice of it. The output directory keeps them in run.txt, which
// --resume and merge check.
#pragma once

#include <cstdint>
#include <string>

#include "explore/rule_trial.h"

// The ranges of the parameters.
constexpr uint64_t MAX_COUNT = 1'000'000'000;
constexpr int MAX_SOUPS = 64;
constexpr double MIN_DENSITY = 0x1p-53;
constexpr int MAX_GENERATIONS = 1'000'000;
constexpr int MAX_TOP = 1000;

struct Shard {
  uint64_t number = 1, of = 1; // the number-th of `of` slices, from 1
  bool operator==(const Shard&) const = default;
};

struct RunParameters {
  std::string family; // as family_describe gives it
  uint64_t count = 1000;
  uint64_t seed = 1;
  TrialSettings trial;
  int top = 20; // rules kept as files and shown on the contact sheet
  Shard shard;
};

// The rule numbers of the run's slice: [first, end).
uint64_t shard_first(uint64_t count, const Shard& shard);
inline uint64_t shard_end(uint64_t count, const Shard& shard) {
  return shard_first(count, Shard{shard.number + 1, shard.of});
}

std::string run_parameters_text(const RunParameters& parameters);
// False, with the reason in `problem`, when the text is not one that
// run_parameters_text writes of parameters in range.
bool run_parameters_read(const std::string& text, RunParameters& parameters, std::string& problem);
// Equal apart from the shard.
bool same_run(const RunParameters& a, const RunParameters& b);
// Every parameter within its range, the shard one of at most `count`.
bool run_parameters_in_range(const RunParameters& parameters);
