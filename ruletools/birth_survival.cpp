/*
 * Builds a whole rule from two digit strings and stores it. Each string becomes a set of gene
 * numbers, the two sets are merged gene by gene into behaviour codes, and the chromosome is
 * written only once the array is complete.
 */
#include "ruletools/birth_survival.h"

#include "ruletools/neighbours.h"

NeighbourhoodSet rule_counts(const char* counts) {
  NeighbourhoodSet set;
  for (const char* c = counts; *c != '\0'; ++c) {
    if (*c < '0' || *c > '8')
      continue;
    // Setting a flag again changes nothing, so repeated digits are harmless; "3" flags the 56
    // genes with three bits set.
    for (int gene = 0; gene < GENE_COUNT; ++gene)
      if (rule_live_neighbours(gene) == *c - '0')
        set.set(static_cast<std::size_t>(gene));
  }
  return set;
}

RuleGenes rule_birth_survival_genes(const NeighbourhoodSet& born, const NeighbourhoodSet& survives) {
  RuleGenes genes;
  for (int gene = 0; gene < GENE_COUNT; ++gene) {
    const auto g = static_cast<std::size_t>(gene);
    genes[g] = born[g] ? (survives[g] ? BEHAVIOUR_ON : BEHAVIOUR_FLIP) : (survives[g] ? BEHAVIOUR_KEEP : BEHAVIOUR_OFF);
  }
  return genes;
}

RuleGenes rule_totalistic_genes(const char* born, const char* survives) {
  return rule_birth_survival_genes(rule_counts(born), rule_counts(survives));
}

void rule_genes_store(int16_t chromosome, const RuleGenes& genes) {
  for (int gene = 0; gene < GENE_COUNT; ++gene)
    chromosome_set_gene_behaviour(chromosome, gene, genes[static_cast<std::size_t>(gene)]);
}
