// Rules whose behaviour on soups is known, as genes.
#pragma once

#include <bit>

#include "explore/families.h"

inline Genes every_gene(int16_t code) {
  Genes genes;
  genes.fill(code);
  return genes;
}

// Conway's Life, B3/S23.
inline Genes conway_genes() {
  Genes genes;
  for (int gene = 0; gene < GENE_COUNT; ++gene) {
    const int n = std::popcount(static_cast<unsigned>(gene));
    genes[gene] = behaviour_of(n == 3, n == 2 || n == 3);
  }
  return genes;
}

// Each cell takes the state of its west neighbour (weight 1): every
// pattern moves one cell east a generation.
inline Genes copy_west_genes() {
  Genes genes;
  for (int gene = 0; gene < GENE_COUNT; ++gene)
    genes[gene] = gene & 1 ? BEHAVIOUR_ON : BEHAVIOUR_OFF;
  return genes;
}
