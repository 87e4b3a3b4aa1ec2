/*
 * Folds the measures of a rule's soups into one class, their means and maxima, and a score. A
 * single pass over the soups gathers sums and outcome flags, with quiet and transient_part giving
 * each soup's share; the class and the score are then worked out from these. There must be at
 * least one soup and one generation, as both counts are divisors.
 */
#include "explore/classify.h"

#include <algorithm>
#include <cmath>

namespace {

// Exactly 0 is left out: a soup in which nothing changes any more is still, not quiet.
bool quiet(const SoupMeasures& soup) { return soup.late_activity > 0 && soup.late_activity <= LOW_ACTIVITY; }

double transient_part(const SoupMeasures& soup, int generations) {
  switch (soup.outcome) {
  case SoupOutcome::FILLS:
    return 0;
  case SoupOutcome::RUNS:
    return quiet(soup) ? 1 : 0;
  default:
    // A soup settled at generation 300 of 1200 gives 0.25.
    return static_cast<double>(soup.settled) / generations;
  }
}

} // namespace

const char* rule_class_name(RuleClass rule_class) {
  switch (rule_class) {
  case RuleClass::DIES:
    return "dies";
  case RuleClass::FREEZES:
    return "freezes";
  case RuleClass::PERIODIC:
    return "periodic";
  case RuleClass::CHAOTIC:
    return "chaotic";
  case RuleClass::EXPLOSIVE:
    // Leaves the switch for the last return, which also serves a value outside the enum.
    break;
  }
  return "explosive";
}

RuleMeasures rule_measures(std::span<const SoupMeasures> soups, const ObjectCensus& objects,
                           std::span<const ObjectSighting> sightings, int generations) {
  RuleMeasures rule;
  rule.objects = objects;
  bool running = false, frozen = false, periodic = false;
  long population = 0;
  double transients = 0, lasting = 0;
  for (const SoupMeasures& soup : soups) {
    rule.filled += soup.outcome == SoupOutcome::FILLS;
    running |= soup.outcome == SoupOutcome::RUNS;
    frozen |= soup.outcome == SoupOutcome::FREEZES;
    periodic |= soup.outcome == SoupOutcome::PERIODIC;
    rule.period = std::max(rule.period, soup.period);
    if (soup.outcome != SoupOutcome::RUNS)
      rule.transient = std::max(rule.transient, soup.settled);
    population += soup.final;
    rule.peak = std::max(rule.peak, soup.peak);
    rule.activity += soup.activity;
    rule.late_activity += soup.late_activity;
    transients += transient_part(soup, generations);
    lasting += soup.outcome != SoupOutcome::DIES && quiet(soup);
  }
  const double count = static_cast<double>(soups.size());
  rule.population = static_cast<int>(population / static_cast<long>(soups.size()));
  rule.activity /= count;
  rule.late_activity /= count;

  // The order decides: one filled soup outweighs all the others, then one still running, then one
  // periodic.
  rule.rule_class = rule.filled > 0 ? RuleClass::EXPLOSIVE
                    : running       ? RuleClass::CHAOTIC
                    : periodic      ? RuleClass::PERIODIC
                    : frozen        ? RuleClass::FREEZES
                                    : RuleClass::DIES;
  // The longest period was gathered from every soup, so one periodic soup beside a running one
  // would otherwise leave its period on a CHAOTIC rule.
  if (rule.rule_class != RuleClass::PERIODIC && rule.rule_class != RuleClass::FREEZES)
    rule.period = 0;

  // With 16 soups, 4 of them filled, three kinds of ship earn 3 x 12 / 16 = 2.25 points.
  rule.score = 3 * transients / count + 2 * lasting / count + 2 * std::min(objects.oscillators, 4) / 4.0 +
               3 * std::min(objects.ships, 3) / 3.0 * (count - rule.filled) / count;
  double variety = 0;
  for (const ObjectSighting& sighting : sightings)
    variety += std::log2(1.0 + sighting.count);
  // Each fraction stays below 1 however large its sum, so this only separates near ties. V = 32
  // earns 0.045, and no sightings earn 0 because VARIETY_HALF keeps the divisor above 0.
  rule.score += VARIETY_POINTS * variety / (variety + VARIETY_HALF) +
                LATE_ACTIVITY_POINTS * rule.late_activity / (rule.late_activity + LOW_ACTIVITY);
  return rule;
}
