// Rules whose behaviour on soups is known, as genes.
#pragma once

#include "explore/families.h"

inline RuleGenes every_gene(int16_t code) {
  RuleGenes genes;
  genes.fill(code);
  return genes;
}

// Conway's Life, B3/S23.
inline RuleGenes conway_genes() { return rule_totalistic_genes("3", "23"); }

// Each cell takes the state of its west neighbour (weight 1): every
// pattern moves one cell east a generation.
inline RuleGenes copy_west_genes() {
  RuleGenes genes;
  for (int gene = 0; gene < GENE_COUNT; ++gene)
    genes[gene] = gene & 1 ? BEHAVIOUR_ON : BEHAVIOUR_OFF;
  return genes;
}
