// A rule's class and score, from what its soups did.
//
// Class, over all soups: EXPLOSIVE when any soup filled the grid; else DIES
// when every soup died; FREEZES when every soup died or froze; PERIODIC
// when every soup died, froze or became periodic (its period the longest
// of theirs); CHAOTIC when a soup still changed, without repeating, at the
// last generation.
//
// Score, from 0 to 10.1, the sum of four parts:
//   long transients   3 x the mean over soups of: the generation it settled
//                     (died, froze, became periodic) over the generations
//                     run; 1 for a soup still running quietly (late activity
//                     at most LOW_ACTIVITY); 0 for one that filled the grid
//                     or still runs busily;
//   lasting activity  2 x the fraction of soups that did not die and whose
//                     late activity is above 0 and at most LOW_ACTIVITY;
//   oscillators       2 x (distinct oscillators found, at most 4) / 4;
//   motion            3 x (distinct spaceships found, at most 3) / 3, times
//                     the fraction of soups that did not fill the grid;
// and a fifth, below 0.1, that tells apart what those leave equal (rules
// at the top often reach every cap, and rules without objects tie on the
// rest):
//   variety           0.09 x V / (V + VARIETY_HALF), V the sum over the
//                     census (the objects of object_codes.h) of
//                     log2(1 + the object's sightings): more kinds of
//                     object, and each found more often, rank higher (a
//                     kind seen 3 times adds 2, as much as quadrupling
//                     another's sightings plus one); plus
//                     0.01 x A / (A + LOW_ACTIVITY), A the mean late
//                     activity.
#pragma once

#include <span>

#include "explore/objects.h"
#include "explore/soup_run.h"

constexpr double LOW_ACTIVITY = 0.01;
constexpr double VARIETY_POINTS = 0.09, LATE_ACTIVITY_POINTS = 0.01;
constexpr double VARIETY_HALF = 32; // the V that earns half the points

enum class RuleClass { DIES, FREEZES, PERIODIC, CHAOTIC, EXPLOSIVE };

const char* rule_class_name(RuleClass rule_class);

struct RuleMeasures {
  RuleClass rule_class = RuleClass::DIES;
  int period = 0;     // PERIODIC and FREEZES: the longest soup period
  int transient = 0;  // the latest generation a soup settled or filled at
  int population = 0; // the mean final population, rounded down
  int peak = 0;       // the largest population of any soup
  double activity = 0, late_activity = 0; // means over the soups
  int filled = 0;     // soups that filled the grid
  ObjectCensus objects;
  double score = 0;
};

RuleMeasures rule_measures(std::span<const SoupMeasures> soups, const ObjectCensus& objects,
                           std::span<const ObjectSighting> sightings, int generations);
