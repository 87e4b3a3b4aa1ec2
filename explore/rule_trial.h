// A rule tried on the soups of a run: each soup's measures, the census of
// the objects they showed, and the rule's class and score.
#pragma once

#include <array>
#include <cstdint>

#include "explore/classify.h"
#include "explore/families.h"
#include "explore/objects.h"
#include "explore/soup_run.h"

// How a run tries every rule.
struct TrialSettings {
  int soups = 4;
  double density = 0.5;
  int generations = 500;
};

// The population curve of a rule's first soup, sampled at this many evenly
// spaced generations from 0 to the last one run.
constexpr int CURVE_POINTS = 9;

struct TrialResult {
  RuleMeasures measures;
  std::array<int, CURVE_POINTS> curve{};
};

// The work space of one thread: two engines and their records, made once.
class RuleTrial {
public:
  explicit RuleTrial(const TrialSettings& settings);
  // Soup k of the rule comes from seed_of_stream (rule_seed, SEED_STREAM_SOUP + k).
  TrialResult run(const RuleGenes& genes, uint64_t rule_seed);
  // The generation the rule's first soup ended on, in the last run.
  const GridBits& first_soup_end() const { return first_end_; }
  // How many generations after generation 0 it ran.
  int first_soup_generations() const { return first_generations_; }
  // The objects the last run's soups showed.
  const std::vector<ObjectSighting>& sightings() const { return finder_.sightings(); }

private:
  TrialSettings settings_;
  SoupRun soup_;
  ObjectFinder finder_;
  std::vector<SoupMeasures> soups_;
  GridBits first_end_{};
  int first_generations_ = 0;
};
