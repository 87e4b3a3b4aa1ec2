/*
 * Runs one rule on all its soups, one finder gathering the objects of them all, and combines the
 * measures at the end. The work space is reused, so the accessors tell of the last run only.
 */
#include "explore/rule_trial.h"

#include "explore/seeds.h"

RuleTrial::RuleTrial(const TrialSettings& settings)
    : settings_(settings), soup_(settings.generations), soups_(static_cast<std::size_t>(settings.soups)) {}

TrialResult RuleTrial::run(const RuleGenes& genes, uint64_t rule_seed) {
  TrialResult result;
  finder_.start(genes);
  for (int k = 0; k < settings_.soups; ++k) {
    finder_.soup(k);
    soups_[k] = soup_.run(genes, settings_.density, seed_of_stream(rule_seed, SEED_STREAM_SOUP + k), finder_);
    if (k == 0) {
      first_end_ = soup_.last();
      const std::vector<int>& populations = soup_.populations();
      // With `last` 100, point 3 samples generation 300 / 8 = 37, and point 8 is exactly `last`.
      const int last = static_cast<int>(populations.size()) - 1;
      first_generations_ = last;
      for (int point = 0; point < CURVE_POINTS; ++point)
        result.curve[point] = populations[last * point / (CURVE_POINTS - 1)];
    }
  }
  result.measures = rule_measures(soups_, finder_.census(), finder_.sightings(), settings_.generations);
  return result;
}
