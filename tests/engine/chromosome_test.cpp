/*
 * Checks the store that numbers chromosomes and keeps, for each gene, a behaviour code and a used
 * flag. Codes and flags are cleared by separate calls, and a number outside the store must neither
 * read nor change anything inside it. The tests work on the one chromosome the fixture provides.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace {

using ChromosomeTest = EngineTest;

TEST_F(ChromosomeTest, AllocationCountsOnFromMinusOne) {
  // Emptied first, so that the numbers do not depend on what the fixture allocated.
  chromosome_reset_store();
  EXPECT_EQ(chromosome_allocate(), 0);
  EXPECT_EQ(chromosome_allocate(), 1);
  chromosome_reset_store();
  EXPECT_EQ(chromosome_allocate(), 0);
}

TEST_F(ChromosomeTest, BehavioursAndUsedFlagsPerGene) {
  chromosome_set_gene_behaviour(chromosome, 0, BEHAVIOUR_FLIP);
  chromosome_set_gene_behaviour(chromosome, 255, 200); // any code is stored as given
  EXPECT_EQ(chromosome_gene_behaviour(chromosome, 0), BEHAVIOUR_FLIP);
  EXPECT_EQ(chromosome_gene_behaviour(chromosome, 255), 200);
  EXPECT_EQ(chromosome_gene_behaviour(chromosome, 1), BEHAVIOUR_OFF);
  chromosome_fill_off(chromosome);
  for (int gene = 0; gene < GENE_COUNT; ++gene)
    EXPECT_EQ(chromosome_gene_behaviour(chromosome, gene), BEHAVIOUR_OFF);

  chromosome_mark_gene_used(chromosome, 17);
  // Marked twice because the flag must stay 1 and not count the uses.
  chromosome_mark_gene_used(chromosome, 17);
  EXPECT_EQ(chromosome_gene_used(chromosome, 17), 1);
  EXPECT_EQ(chromosome_gene_used(chromosome, 18), 0);
  chromosome_clear_used_genes(chromosome);
  EXPECT_EQ(chromosome_gene_used(chromosome, 17), 0);
}

TEST_F(ChromosomeTest, NumbersOutsideTheStoreReadZeroAndWriteNothing) {
  // A known code in every gene shows up a stray write. In a flat array of 256 genes each, gene 256
  // of chromosome 0 would be gene 0 of chromosome 1.
  set_all(chromosome, BEHAVIOUR_KEEP);
  const struct {
    int16_t chromosome;
    int gene;
  } outside[] = {{1, 0}, {-1, 0}, {0, 256}, {0, -1}};
  for (auto c : outside) {
    chromosome_set_gene_behaviour(c.chromosome, c.gene, BEHAVIOUR_ON);
    chromosome_mark_gene_used(c.chromosome, c.gene);
    EXPECT_EQ(chromosome_gene_behaviour(c.chromosome, c.gene), 0);
    EXPECT_EQ(chromosome_gene_used(c.chromosome, c.gene), 0);
  }
  // Clearing a whole chromosome is held to the same bounds: the KEEP codes of chromosome 0 must
  // survive it.
  chromosome_fill_off(1);
  chromosome_clear_used_genes(1);
  for (int gene = 0; gene < GENE_COUNT; ++gene) {
    EXPECT_EQ(chromosome_gene_behaviour(chromosome, gene), BEHAVIOUR_KEEP);
    EXPECT_EQ(chromosome_gene_used(chromosome, gene), 0);
  }
}

} // namespace
