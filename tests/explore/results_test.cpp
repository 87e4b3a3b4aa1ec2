// The run's parameters, its slices, and the lines of rules.csv.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "explore/results.h"
#include "explore/run_parameters.h"
#include "tests/explore/rules.h"

namespace {

// Ten rules in three slices begin at 0, 3 and 6 and end at 3, 6 and 10, so the sizes are 3, 3 and
// 4, none above 10 / 3 + 1.
TEST(Shards, TheSlicesOfARunCoverItInOrderAndInEvenParts) {
  const struct {
    uint64_t count, of;
  } cases[] = {{1, 1}, {10, 3}, {7, 7}, {1000, 16}, {999'999'999, 4'000'000}, {1'000'000'000, 999'999'999}};
  for (const auto& c : cases) {
    EXPECT_EQ(shard_first(c.count, Shard{1, c.of}), 0u);
    EXPECT_EQ(shard_end(c.count, Shard{c.of, c.of}), c.count);
    // Slice n ends where slice n + 1 begins (shard_end is defined so), and
    // each begins at count * (n - 1) / of exactly.
    for (const uint64_t number : {uint64_t{1}, (c.of + 1) / 2, c.of}) {
      // The product is formed in 128 bits, so the expected value cannot overflow before the
      // division.
      const unsigned __int128 exact = static_cast<unsigned __int128>(c.count) * (number - 1) / c.of;
      EXPECT_EQ(shard_first(c.count, Shard{number, c.of}), static_cast<uint64_t>(exact)) << number << "/" << c.of;
      EXPECT_LE(shard_end(c.count, Shard{number, c.of}) - shard_first(c.count, Shard{number, c.of}),
                c.count / c.of + 1);
    }
  }
}

TEST(RunParameters, TheTextReadsBackAsTheSameRun) {
  RunParameters p;
  p.family = "isotropic";
  p.count = 1234;
  // The largest 64-bit value: reading it through a signed integer or a double would not give it
  // back.
  p.seed = 18446744073709551615u;
  p.trial = {3, 0.3, 777};
  p.top = 5;
  p.shard = {2, 7};
  RunParameters back;
  std::string problem;
  ASSERT_TRUE(run_parameters_read(run_parameters_text(p), back, problem)) << problem;
  EXPECT_TRUE(same_run(p, back));
  EXPECT_EQ(back.shard, p.shard);
  // 0.3 has no exact binary form, so the text must be short and still read back to the very same
  // double.
  EXPECT_EQ(back.trial.density, 0.3);
  EXPECT_NE(run_parameters_text(p).find("density=0.3\n"), std::string::npos);

  // In turn: no text at all, a count that is not a number, an unknown key after a complete run,
  // and a run with most keys absent.
  for (const std::string& bad : std::vector<std::string>{"", "tessora-explore run\ncount=x\n",
                                                          run_parameters_text(p) + "colour=red\n",
                                                          "tessora-explore run\nseed=1\n"}) {
    EXPECT_FALSE(run_parameters_read(bad, back, problem)) << bad;
  }
  // Values a run could not have: read as no run, never used.
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"soups=3", "soups=0"}, {"generations=777", "generations=-5"}, {"density=0.3", "density=nan"},
           {"shard=2/7", "shard=8/7"}, {"count=1234", "count=0"}, {"top=5", "top=1001"}}) {
    std::string bad = run_parameters_text(p);
    // Each text to replace must occur in the written parameters exactly as spelled: otherwise find
    // gives npos and replace throws.
    bad.replace(bad.find(from), from.size(), to);
    EXPECT_FALSE(run_parameters_read(bad, back, problem)) << bad;
  }
}

TEST(Results, ALineReadsBackItsNumberAndScoreAndACutOneDoesNot) {
  TrialResult result;
  result.measures.score = 6.25;
  const std::string line = results_line(42, 0xABCDEF, conway_genes(), result);
  ASSERT_EQ(line.back(), '\n');
  // The seed is padded to 16 hex digits, so number, seed and their commas take 2 + 1 + 16 + 1 = 20
  // characters.
  EXPECT_EQ(line.substr(0, 20), "42,0000000000abcdef,");
  EXPECT_NE(line.find(",MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA,B3/S23,"),
            std::string::npos);
  // A rule that is not the same under rotation and reflection has no notation.
  RuleGenes lopsided = conway_genes();
  lopsided[1] = BEHAVIOUR_ON;
  // Gene 1 has only the west neighbour alive; the other single-neighbour genes keep their code,
  // which breaks the symmetry. The notation field stays, but empty, hence two commas in a row.
  EXPECT_NE(results_line(1, 2, lopsided, result).find("A,,"), std::string::npos);
  uint64_t index = 0;
  double score = 0;
  // The reader takes the line without its newline.
  ASSERT_TRUE(results_line_read(std::string_view(line).substr(0, line.size() - 1), index, score));
  EXPECT_EQ(index, 42u);
  EXPECT_EQ(score, 6.25);
  const std::string_view header = RESULTS_HEADER;
  // Equal comma counts keep the columns of a line under those of the header.
  EXPECT_EQ(std::count(line.begin(), line.end(), ','), std::count(header.begin(), header.end(), ','));
  // In turn: an empty line, one cut inside the seed, a whole line whose number is replaced by x,
  // and one whose tail is cut and ends in x.
  for (const std::string& cut : {std::string(""), line.substr(0, 10), "x" + line.substr(2, line.size() - 3),
                                 line.substr(0, line.size() - 3) + "x"})
    EXPECT_FALSE(results_line_read(cut, index, score)) << cut;
}

} // namespace
