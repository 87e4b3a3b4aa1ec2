#include "explore/soup_engine.h"

#include <algorithm>

void SoupEngine::start(const RuleGenes& genes) {
  // A cleared engine takes the rule at its first step whatever the revision.
  engine_.clear();
  genes_ = genes;
  // Nothing here reads which genes a run consults: with every gene marked
  // used already the engine looks none up.
  std::fill(std::begin(used_), std::end(used_), int16_t{1});
}
