/*
 * Checks how birth and survival digits become a rule with one behaviour per gene, a gene being a
 * pattern of live neighbours. Some tests compare genes with an oracle given the same digits,
 * others pin small sets by hand. The last two go through chromosome 0, state that outlives a test,
 * so each writes its rule there before reading it back.
 */
#include "ruletools/birth_survival.h"

#include <gtest/gtest.h>

#include <string>

#include "ruletools/presets.h"
#include "tests/support/birth_survival_oracle.h"

namespace {

struct TotalisticCase {
  const char* born;
  const char* survives;
};

class Totalistic : public ::testing::TestWithParam<TotalisticCase> {};

TEST_P(Totalistic, EveryGeneAsTheOracleReadsTheRule) {
  const RuleGenes genes = rule_totalistic_genes(GetParam().born, GetParam().survives);
  for (int gene = 0; gene < GENE_COUNT; ++gene)
    EXPECT_EQ(genes[static_cast<std::size_t>(gene)], oracle_birth_survival(GetParam().born, GetParam().survives, gene))
        << "gene " << gene;
}

// The pair "8", "0" parts the two ends: gene 255 is born but does not survive, so it flips, gene 0
// keeps its state and the other 254 are off.
INSTANTIATE_TEST_SUITE_P(Rules, Totalistic,
                         ::testing::Values(TotalisticCase{"3", "23"}, TotalisticCase{"36", "23"},
                                           TotalisticCase{"3678", "34678"}, TotalisticCase{"2", ""},
                                           TotalisticCase{"", ""}, TotalisticCase{"012345678", "012345678"},
                                           TotalisticCase{"8", "0"}));

TEST(RuleCounts, ReadsOnlyTheDigitsZeroToEight) {
  // Other characters are skipped rather than ending the read: x, / and 9 drop out and leave the 3.
  EXPECT_EQ(rule_counts("3"), rule_counts("x3/9"));
  EXPECT_EQ(rule_counts("9 -/"), NeighbourhoodSet{});
  EXPECT_EQ(rule_counts("0").count(), 1u);
  EXPECT_TRUE(rule_counts("0")[0]);
  EXPECT_EQ(rule_counts("8").count(), 1u);
  EXPECT_TRUE(rule_counts("8")[255]);
  EXPECT_EQ(rule_counts("012345678").count(), static_cast<std::size_t>(GENE_COUNT));
}

TEST(BirthSurvivalGenes, TakesAnySetOfNeighbourhoods) {
  NeighbourhoodSet born;
  NeighbourhoodSet survives;
  born.set(5);
  born.set(9);
  survives.set(9);
  survives.set(200);
  const RuleGenes genes = rule_birth_survival_genes(born, survives);
  // Born without surviving is a flip: a dead cell comes alive and a live one dies. Gene 9 is in
  // both sets, 200 only survives and 6 is in neither.
  EXPECT_EQ(genes[5], BEHAVIOUR_FLIP);
  EXPECT_EQ(genes[9], BEHAVIOUR_ON);
  EXPECT_EQ(genes[200], BEHAVIOUR_KEEP);
  EXPECT_EQ(genes[6], BEHAVIOUR_OFF);
}

TEST(BirthSurvivalGenes, StoringLeavesTheUsedFlags) {
  chromosome_clear_used_genes(0);
  chromosome_mark_gene_used(0, 3);
  rule_genes_store(0, rule_totalistic_genes("3", "23"));
  for (int gene = 0; gene < GENE_COUNT; ++gene) {
    EXPECT_EQ(chromosome_gene_behaviour(0, gene), oracle_birth_survival("3", "23", gene)) << gene;
    EXPECT_EQ(chromosome_gene_used(0, gene), gene == 3 ? 1 : 0) << gene;
  }
  chromosome_clear_used_genes(0);
}

TEST(BirthSurvivalGenes, ThePresetsAreTheirRules) {
  rule_preset_highlife(0);
  for (int gene = 0; gene < GENE_COUNT; ++gene)
    EXPECT_EQ(chromosome_gene_behaviour(0, gene), oracle_birth_survival("36", "23", gene)) << gene;
  // Written over HighLife, so the 28 genes with six live neighbours must go from flip back to off.
  rule_preset_conway(0);
  for (int gene = 0; gene < GENE_COUNT; ++gene)
    EXPECT_EQ(chromosome_gene_behaviour(0, gene), oracle_birth_survival("3", "23", gene)) << gene;
}

} // namespace
