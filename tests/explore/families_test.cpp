// The families draw the rules they say, each from its seed alone.
#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <string>
#include <vector>

#include "explore/families.h"
#include "explore/seeds.h"
#include "tests/explore/rules.h"
#include "tests/support/temp_dir.h"

namespace {

// Parses a name that a test expects to be good. The check is not fatal: on a refusal the test
// fails with the parser's message but carries on with whatever the family then holds.
Family family_named(const std::string& name) {
  Family family;
  std::string problem;
  EXPECT_TRUE(family_parse(name, family, problem)) << problem;
  return family;
}

// A quarter turn clockwise. The neighbours sit round the byte in order, from NW at 128 down to W
// at 1, so two bits are 90 degrees: NW (128) becomes NE (32). The cast makes W (1) wrap round to N
// (64) within eight bits.
int turned(int gene) { return std::rotr(static_cast<uint8_t>(gene), 2); }
// Mirror left-right, cell by cell: NW-NE, W-E, SW-SE swap.
int mirrored(int gene) {
  const int swaps[][2] = {{128, 32}, {1, 16}, {2, 8}};
  // N (64) and S (4) lie on the mirror's axis and stay put. The other six bits start clear and are
  // filled in from their partners: NW and W, 129, give NE and E, 48.
  int out = gene & (64 | 4);
  for (const auto& pair : swaps) {
    out |= gene & pair[0] ? pair[1] : 0;
    out |= gene & pair[1] ? pair[0] : 0;
  }
  return out;
}

TEST(Families, RandomRulesUseEveryBehaviourAndDependOnTheSeedAlone) {
  const Family family = family_named("random");
  const RuleGenes a = family_rule(family, seed_of_rule(1, 5));
  EXPECT_EQ(a, family_rule(family, seed_of_rule(1, 5)));
  EXPECT_NE(a, family_rule(family, seed_of_rule(1, 6)));
  EXPECT_NE(a, family_rule(family, seed_of_rule(2, 5)));
  const std::set<int16_t> codes(a.begin(), a.end());
  EXPECT_EQ(codes, (std::set<int16_t>{BEHAVIOUR_ON, BEHAVIOUR_OFF, BEHAVIOUR_KEEP, BEHAVIOUR_FLIP}));
}

TEST(Families, IsotropicRulesAreTheSameUnderTurnsAndMirrors) {
  const Family family = family_named("isotropic");
  for (uint64_t index = 0; index < 20; ++index) {
    const RuleGenes genes = family_rule(family, seed_of_rule(3, index));
    // One turn and one mirror are enough: repeated and combined they give all eight symmetries of
    // the square, and the equalities chain from gene to gene.
    for (int gene = 0; gene < GENE_COUNT; ++gene) {
      EXPECT_EQ(genes[gene], genes[turned(gene)]) << gene;
      EXPECT_EQ(genes[gene], genes[mirrored(gene)]) << gene;
    }
  }
  // 51 classes of neighbourhoods: more than one behaviour shows up.
  const RuleGenes genes = family_rule(family, seed_of_rule(3, 0));
  // A family that gave every gene the same behaviour would pass the loop above, so this rules it
  // out.
  EXPECT_GT(std::set<int16_t>(genes.begin(), genes.end()).size(), 1u);
}

TEST(Families, TotalisticRulesDependOnTheNumberOfLiveNeighboursAlone) {
  const Family family = family_named("totalistic");
  for (uint64_t index = 0; index < 20; ++index) {
    const RuleGenes genes = family_rule(family, seed_of_rule(4, index));
    for (int gene = 0; gene < GENE_COUNT; ++gene) {
      const int count = std::popcount(static_cast<unsigned>(gene));
      // The gene with the lowest count bits set stands for its whole class: 160 has two live
      // neighbours and is compared with gene 3.
      EXPECT_EQ(genes[gene], genes[(1 << count) - 1]) << gene;
    }
  }
}

TEST(Families, MutationsChangeOneToFourGenesOfTheBaseRule) {
  TempDir dir;
  const RuleGenes life = conway_genes();
  // The raw form of a rule file is one byte a gene, in gene order, so each 16-bit code is narrowed
  // to a char.
  std::string bytes(life.begin(), life.end());
  dir.write("LIFE", bytes);
  const Family family = family_named("mutate:" + dir.file("LIFE"));
  EXPECT_EQ(family.base, life);
  std::set<int> changed_counts;
  for (uint64_t index = 0; index < 200; ++index) {
    const RuleGenes genes = family_rule(family, seed_of_rule(5, index));
    int changed = 0;
    for (int gene = 0; gene < GENE_COUNT; ++gene)
      changed += genes[gene] != life[gene];
    // A 0 here would mean that a mutation had left the rule as it was.
    changed_counts.insert(changed);
  }
  EXPECT_EQ(changed_counts, (std::set<int>{1, 2, 3, 4}));
}

TEST(Families, ARuleFileOfRuleTextIsReadAsTheRuleItHolds) {
  TempDir dir;
  dir.write("LIFE", "B3/S23\n");
  EXPECT_EQ(family_named("mutate:" + dir.file("LIFE")).base, conway_genes());
  dir.write("BIRTH0", "B03/S23\n");
  Family refused;
  std::string problem;
  EXPECT_FALSE(family_parse("mutate:" + dir.file("BIRTH0"), refused, problem));
  EXPECT_NE(problem.find("B0"), std::string::npos) << problem;
  // The file's text ends in a newline, which must not get into the one-line message.
  EXPECT_EQ(problem.find('\n'), std::string::npos);
}

TEST(Families, AShortRuleFileLeavesTheOtherGenesOffAndBadNamesAreRefused) {
  TempDir dir;
  dir.write("SHORT", std::string("\x01\x03\x07", 3));
  const Family family = family_named("mutate:" + dir.file("SHORT"));
  EXPECT_EQ(family.base[0], BEHAVIOUR_ON);
  EXPECT_EQ(family.base[1], BEHAVIOUR_KEEP);
  // 7 is none of the four behaviours, yet it is kept as read.
  EXPECT_EQ(family.base[2], 7);
  EXPECT_EQ(family.base[3], BEHAVIOUR_OFF);
  // Seven characters of prefix, then two hex digits for each of the three bytes in the file.
  EXPECT_EQ(family_describe(family).substr(0, 13), "mutate:010307");

  dir.write("EMPTY", "");
  // An unknown name, no path, a missing file, an empty file and a directory. A short file is
  // accepted, but one with no genes at all is not.
  for (const std::string& name : std::vector<std::string>{"moore", "mutate:", "mutate:" + dir.file("NONE"),
                                                          "mutate:" + dir.file("EMPTY"),
                                                          "mutate:" + dir.path().string()}) {
    Family refused;
    std::string problem;
    EXPECT_FALSE(family_parse(name, refused, problem)) << name;
    EXPECT_FALSE(problem.empty());
    EXPECT_EQ(problem.find('\n'), std::string::npos);
  }
}

// The names a run takes are the names it writes, and a refusal lists them.
TEST(Families, EachNameIsReadAndWrittenAsItselfAndARefusalListsThemAll) {
  for (const char* name : {"random", "isotropic", "totalistic"})
    EXPECT_EQ(family_describe(family_named(name)), name);
  Family refused;
  std::string problem;
  // Names match by exact case.
  EXPECT_FALSE(family_parse("Isotropic", refused, problem));
  EXPECT_EQ(problem, "unknown family 'Isotropic' (random, isotropic, totalistic or mutate:RULEFILE)");
}

} // namespace
