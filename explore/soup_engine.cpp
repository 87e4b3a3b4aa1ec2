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

void SoupEngine::read(GridBits& bits) const {
  for (int16_t row = 0; row < GRID_ROWS; ++row)
    for (int word = 0; word < GRID_WORDS; ++word)
      bits.words[row][word] = engine_.alive_word(row, word);
}
