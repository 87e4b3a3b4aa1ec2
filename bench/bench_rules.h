// The rules the benchmarks run: Conway's Life, every gene on, and one
// random 256-gene rule (the same one every time).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <random>

#include "engine/chromosome.h"

using Rule = std::array<int16_t, GENE_COUNT>;

inline Rule life_rule() {
  Rule rule;
  for (int gene = 0; gene < GENE_COUNT; ++gene) {
    const int neighbours = std::popcount(static_cast<unsigned>(gene));
    rule[gene] = neighbours == 3 ? BEHAVIOUR_ON : neighbours == 2 ? BEHAVIOUR_KEEP : BEHAVIOUR_OFF;
  }
  return rule;
}

inline Rule all_on_rule() {
  Rule rule;
  rule.fill(BEHAVIOUR_ON);
  return rule;
}

// Codes 1 to 4, each gene drawn at random.
inline Rule random_rule() {
  std::mt19937 random(99);
  Rule rule;
  for (int16_t& code : rule)
    code = static_cast<int16_t>(1 + random() % 4);
  return rule;
}
