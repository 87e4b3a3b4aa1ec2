// Conway's Life as the tests write it out: born with three live neighbours,
// kept with two, off otherwise, and the colours the rule table gives it.
#pragma once

#include <bit>
#include <cstdint>

#include "engine/chromosome.h"
#include "tests/support/birth_survival_oracle.h"

inline int16_t conway_code(int gene) { return oracle_birth_survival("3", "23", gene); }

inline void set_life(int16_t chromosome) {
  for (int gene = 0; gene < GENE_COUNT; ++gene)
    chromosome_set_gene_behaviour(chromosome, gene, conway_code(gene));
}

// The block colour of each gene in the rule table: keep green, on red, off
// blue.
inline uint8_t conway_colour(int gene) {
  const int n = std::popcount(static_cast<unsigned>(gene));
  return n == 2 ? 2 : n == 3 ? 4 : 1;
}
