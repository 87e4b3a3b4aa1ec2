/*
 * Applies each preset to chromosome 0 and checks the behaviours it writes and that the used flags
 * stay as they were. A tally over the whole rule fixes how many genes have each behaviour, and a
 * few named genes show that the right neighbour counts got them. Both tests run once for each
 * preset in the table at the end.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/chromosome.h"
#include "ruletools/presets.h"

namespace {

std::map<int16_t, int> behaviour_counts() {
  // A behaviour that no gene has gets no entry, so comparing whole maps also fails on an
  // unexpected code, such as a 77 left behind.
  std::map<int16_t, int> counts;
  for (int gene = 0; gene < GENE_COUNT; ++gene) ++counts[chromosome_gene_behaviour(0, gene)];
  return counts;
}

struct PresetCase {
  const char* name;
  void (*preset)(int16_t);
  std::map<int16_t, int> counts;
  std::map<int, int16_t> genes; // gene -> behaviour
};

class Preset : public ::testing::TestWithParam<PresetCase> {};

TEST_P(Preset, SetsEveryGeneByItsNeighbourCount) {
  // Start from a rule that no preset would write, so every gene must change.
  for (int gene = 0; gene < GENE_COUNT; ++gene) chromosome_set_gene_behaviour(0, gene, 77);
  GetParam().preset(0);
  EXPECT_EQ(behaviour_counts(), GetParam().counts);
  for (const auto& [gene, code] : GetParam().genes) EXPECT_EQ(chromosome_gene_behaviour(0, gene), code) << gene;
}

TEST_P(Preset, LeavesTheUsedFlags) {
  chromosome_clear_used_genes(0);
  chromosome_mark_gene_used(0, 7);
  chromosome_mark_gene_used(0, 200);
  GetParam().preset(0);
  for (int gene = 0; gene < GENE_COUNT; ++gene)
    EXPECT_EQ(chromosome_gene_used(0, gene), gene == 7 || gene == 200 ? 1 : 0) << gene;
  chromosome_clear_used_genes(0);
}

// C(8, n) genes have n live neighbours: 56 for three, 28 for two or for six. Conway's off genes
// are therefore 256 - 56 - 28 = 172, and HighLife's 28 flips bring that down to 144.
INSTANTIATE_TEST_SUITE_P(
    Rules, Preset,
    ::testing::Values(
        PresetCase{"Conway",
                   rule_preset_conway,
                   {{BEHAVIOUR_ON, 56}, {BEHAVIOUR_KEEP, 28}, {BEHAVIOUR_OFF, 172}},
                   {{0, BEHAVIOUR_OFF}, {3, BEHAVIOUR_KEEP}, {7, BEHAVIOUR_ON}, {224, BEHAVIOUR_ON},
                    {63, BEHAVIOUR_OFF}, {255, BEHAVIOUR_OFF}}},
        PresetCase{"HighLife",
                   rule_preset_highlife,
                   {{BEHAVIOUR_ON, 56}, {BEHAVIOUR_KEEP, 28}, {BEHAVIOUR_FLIP, 28}, {BEHAVIOUR_OFF, 144}},
                   {{0, BEHAVIOUR_OFF}, {3, BEHAVIOUR_KEEP}, {7, BEHAVIOUR_ON}, {63, BEHAVIOUR_FLIP},
                    {252, BEHAVIOUR_FLIP}, {127, BEHAVIOUR_OFF}, {255, BEHAVIOUR_OFF}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
