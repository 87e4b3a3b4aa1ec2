/*
 * Checks the reading and writing of cellular automaton rules as text against gene tables, where a
 * gene number is the bit pattern of the eight neighbours and its entry says what the centre cell
 * then does. Expected tables come from an oracle that is given bare digits, or from sending a
 * table out as text and reading it back. The letter tests cover the arrangement sets that the
 * later rule tests use to work out their expectations. No state passes from one test to the next.
 */
#include "ruletools/rule_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ruletools/hensel_letters.h"
#include "tests/support/birth_survival_oracle.h"

namespace {

// Conway's Life as a MAP table, as it is published.
constexpr const char* LIFE_MAP =
    "MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA";

// Parses text that the test takes to be valid. A refusal is recorded with the parser's reason but
// does not stop the test, so the caller goes on with whatever the table holds, zeros if nothing
// was written.
RuleGenes read(const std::string& text) {
  RuleGenes genes{};
  std::string problem;
  EXPECT_TRUE(rule_text_read(text, genes, problem)) << text << ": " << problem;
  return genes;
}

// Builds the expected table gene by gene from digit lists, so "3" and "23" give Life with no rule
// text involved.
RuleGenes oracle(const std::string& born, const std::string& survives) {
  RuleGenes genes{};
  for (int gene = 0; gene < GENE_COUNT; ++gene)
    genes[static_cast<std::size_t>(gene)] = oracle_birth_survival(born, survives, gene);
  return genes;
}

// The letters of a count must split its neighbourhoods into disjoint sets that leave none out. For
// one neighbour, c and e take four each and so fill all eight.
TEST(HenselLetters, EachCountsLettersCoverItsArrangementsExactlyOnce) {
  for (int count = 0; count <= 8; ++count) {
    NeighbourhoodSet covered;
    std::size_t total = 0;
    for (const char letter : hensel_letters(count)) {
      const NeighbourhoodSet arrangements = hensel_arrangements(count, letter);
      EXPECT_TRUE((covered & arrangements).none()) << count << letter << " overlaps another letter";
      covered |= arrangements;
      total += arrangements.count();
    }
    for (int gene = 0; gene < GENE_COUNT; ++gene) {
      const bool has_count = oracle_live_neighbours(gene) == count;
      // Nought and eight neighbours have a single arrangement and no letter.
      EXPECT_EQ(covered[static_cast<std::size_t>(gene)], has_count && count != 0 && count != 8) << count << " " << gene;
    }
    // The sizes add up to the size of the union only if no arrangement was counted under two
    // letters.
    EXPECT_EQ(total, covered.count()) << count;
  }
  EXPECT_EQ(hensel_letters(2), "cekain");
  EXPECT_EQ(hensel_letters(4), "cekainyqjrtwz");
  EXPECT_EQ(hensel_letters(7), "ce");
  // A letter the count lacks, or a count beyond eight, gives an empty set.
  EXPECT_TRUE(hensel_arrangements(2, 't').none());
  EXPECT_TRUE(hensel_arrangements(9, 'c').none());
}

TEST(HenselLetters, FixedArrangementsOfKnownLetters) {
  // 1c: a corner; 2i: north and south; 2n: opposite corners; 3i: a whole
  // side; 4c: the four corners; 7e: all but an edge.
  struct Case {
    int count;
    char letter;
    int gene;
    // How many distinct neighbourhoods come from turning and mirroring the sample: north with
    // south also gives west with east, so 2, while the four corners map onto themselves, so 1.
    std::size_t size;
  } cases[] = {{1, 'c', 128, 4}, {1, 'e', 64, 4}, {2, 'i', 64 | 4, 2}, {2, 'n', 128 | 8, 2},
               {3, 'i', 128 | 64 | 32, 4}, {4, 'c', 128 | 32 | 8 | 2, 1}, {7, 'e', 255 - 64, 4}};
  for (const Case& c : cases) {
    const NeighbourhoodSet set = hensel_arrangements(c.count, c.letter);
    EXPECT_TRUE(set[static_cast<std::size_t>(c.gene)]) << c.count << c.letter;
    EXPECT_EQ(set.count(), c.size) << c.count << c.letter;
  }
}

// Different notations must give one table. Lettered parts may come in either order; without
// letters survival comes first, so 23/3 is born on 3 and /2 survives on nothing. Blanks around the
// text and a grid suffix such as :T100,100 leave the genes as they are.
TEST(RuleText, WellKnownRulesMeanWhatTheyArePublishedToMean) {
  struct Case {
    const char* text;
    const char* born;
    const char* survives;
  } cases[] = {
      {"B3/S23", "3", "23"},         {"b3s23", "3", "23"},           {"23/3", "3", "23"},
      {"S23/B3", "3", "23"},         {"b36s23", "36", "23"},         {"B36/S23", "36", "23"},
      {"B3678/S34678", "3678", "34678"}, {" B2/S \r\n", "2", ""},    {"B3/S012345678", "3", "012345678"},
      {"/2", "2", ""},               {"B3/S23:T100,100", "3", "23"}, {LIFE_MAP, "3", "23"},
      {"B3_S23", "3", "23"},         {"b36_s23", "36", "23"},        {"S23_B3:P253,198", "3", "23"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read(c.text), oracle(c.born, c.survives)) << c.text;
  }
}

TEST(RuleText, HenselLettersSelectArrangements) {
  // B2-a/S12: born on two neighbours unless they touch (corner and edge
  // side by side), survives on one or two.
  const RuleGenes genes = read("B2-a/S12");
  // The bits start at W 1, SW 2, S 4 and end at N 64, NW 128. KEEP is survival without birth,
  // while ON is both.
  EXPECT_EQ(genes[3], BEHAVIOUR_KEEP);  // W and SW: 2a, survives only
  EXPECT_EQ(genes[5], BEHAVIOUR_ON);    // W and S: 2e
  EXPECT_EQ(genes[64], BEHAVIOUR_KEEP); // N alone
  EXPECT_EQ(genes[7], BEHAVIOUR_OFF);   // three
  for (int gene = 0; gene < GENE_COUNT; ++gene) {
    const int n = oracle_live_neighbours(gene);
    const bool a = hensel_arrangements(2, 'a')[static_cast<std::size_t>(gene)];
    // The letter narrows birth only: with two neighbours, touching pairs keep and the others are
    // on. One neighbour is in the S part alone, so it keeps.
    const int16_t expected = n == 2 ? (a ? BEHAVIOUR_KEEP : BEHAVIOUR_ON) : n == 1 ? BEHAVIOUR_KEEP : BEHAVIOUR_OFF;
    EXPECT_EQ(genes[static_cast<std::size_t>(gene)], expected) << gene;
  }
  // The minus and the letters it leaves out name the same rule as the
  // letters listed.
  EXPECT_EQ(read("B2cekin/S12"), genes);
  // Letters belong to the digit before them: the bare 3 takes all its arrangements, the 4 only q.
  EXPECT_EQ(read("B3/S2-i34q"), read("B3/S2cekan34q"));
}

TEST(RuleText, RefusesWhatIsNotARule) {
  struct Case {
    const char* text;
    const char* problem;
  } cases[] = {
      {"B0/S23", "B0 cannot be held"},
      {"B03/S23", "B0 cannot be held"},
      {"B3/S2x", "unexpected x"},
      {"B1t/S", "no such 1t"},
      {"B3", "no S part"},
      {"S23", "no B part"},
      {"23", "not rule text"},
      {"B3/S23/", "unexpected /"},
      {"B9/S", "unexpected 9"},
      {"B3/S2-", "- needs letters"},
      {"B3/S2\x01", "unexpected character"},
      {"B3 / S23", "unexpected blank"},
      {"B3/23", "unexpected 2"},
      {"B3_/S23", "unexpected /"},
      {"23_3", "not rule text"},
      {"MAPARYX", "MAP not 86 long"},
      {"MAP!RYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA",
       "MAP not base64"},
      // The first entry, a dead cell with no live neighbour, set.
      {"MAPgRYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA",
       "B0 cannot be held"},
  };
  for (const auto& c : cases) {
    RuleGenes genes;
    // Marks the table beforehand, so that gene 9, a two-neighbour entry, shows whether a text such
    // as B3/S2x wrote its S2 part before it was refused.
    genes.fill(77);
    std::string problem;
    EXPECT_FALSE(rule_text_read(c.text, genes, problem)) << c.text;
    EXPECT_EQ(problem, c.problem) << c.text;
    EXPECT_EQ(genes[9], 77) << c.text;
  }
}

// Recognition is looser than reading: B0 passes here although B0/S23 is refused. Leading blanks
// are skipped, but blanks alone do not count.
TEST(RuleText, RecognisesTheBeginningsOfRuleText) {
  for (const char* text : {"B3/S23", "b3", "S", "s23/b3", "23/3", "/3", "  MAP", "9", "B0"})
    EXPECT_TRUE(rule_text_recognised(text)) << text;
  for (const char* text : {"", "  ", "\x01\x02", "MA", "x = 3", "#Life", "Life"})
    EXPECT_FALSE(rule_text_recognised(text)) << text;
}

// Letters are listed or excluded by whichever takes fewer characters: 2cekin becomes 2-a, but 2cek
// stays because -ain would be one longer.
TEST(RuleText, WritesEachRuleInItsShortestForm) {
  struct Case {
    const char* in;
    const char* isotropic;
  } cases[] = {
      {"B3/S23", "B3/S23"},           {"23/3", "B3/S23"},          {"b36s23", "B36/S23"},
      {"B2-a/S12", "B2-a/S12"},       {"B2cekin/S12", "B2-a/S12"}, {"B3/S2-i34q", "B3/S2-i34q"},
      {"B2ce3/S", "B2ce3/S"},         {"B368/S245", "B368/S245"},  {"B1e/S08", "B1e/S08"},
      {"B4cekainyqjrtw/S", "B4-z/S"}, {"B2cek/S", "B2cek/S"},
  };
  for (const auto& c : cases) {
    const RuleGenes genes = read(c.in);
    EXPECT_EQ(rule_text_isotropic(genes), std::optional<std::string>(c.isotropic)) << c.in;
    EXPECT_EQ(rule_text(genes), c.isotropic) << c.in;
    // The map must carry the same table even where a short form exists.
    EXPECT_EQ(read(rule_text_map(genes)), genes) << c.in;
  }
  EXPECT_EQ(rule_text_map(read("B3/S23")), LIFE_MAP);
  EXPECT_TRUE(rule_is_totalistic(read("B36/S23")));
  EXPECT_FALSE(rule_is_totalistic(read("B2-a/S12")));
}

// Random tables, from a fixed seed so that a failure repeats, give turned and mirrored
// neighbourhoods different behaviours. Letters cannot express that, so the isotropic form is
// nullopt and rule_text falls back to the map.
TEST(RuleText, AnyChromosomeGoesThroughItsMapUnchanged) {
  std::mt19937 random(16);
  std::uniform_int_distribution<int> code(BEHAVIOUR_ON, BEHAVIOUR_FLIP);
  for (int run = 0; run < 50; ++run) {
    RuleGenes genes;
    for (auto& gene : genes) gene = static_cast<int16_t>(code(random));
    // Gene 0 never gives birth: on is keep, flip is off.
    genes[0] = genes[0] == BEHAVIOUR_ON ? BEHAVIOUR_KEEP : genes[0] == BEHAVIOUR_FLIP ? BEHAVIOUR_OFF : genes[0];
    const std::string map = rule_text_map(genes);
    EXPECT_EQ(read(map), genes) << map;
    EXPECT_EQ(rule_text_isotropic(genes), std::nullopt) << map;
    EXPECT_EQ(rule_text(genes), map);
  }
}

TEST(RuleText, CodesOutsideTheFourActAsOff) {
  // Every off entry is swapped for a code with no meaning, and the text must still come out as
  // B3/S23.
  RuleGenes genes = read("B3/S23");
  for (auto& gene : genes)
    if (gene == BEHAVIOUR_OFF)
      gene = -56;
  EXPECT_EQ(rule_text(genes), "B3/S23");
  genes[0] = BEHAVIOUR_FLIP; // a birth on no neighbour, which never happens
  EXPECT_EQ(rule_text(genes), "B3/S23");
}

} // namespace
