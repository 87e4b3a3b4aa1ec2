// Golly's command-line bgolly as the oracle for what tessora-convert
// writes: its RLE read back by Golly gives the same cells, generation after
// generation, and its MAP strings make Golly evolve a soup as TESSORA's
// engine does. The patterns stay far from the edge of TESSORA's bounded grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "patternui/pattern_file.h"
#include "patternui/pattern_writers.h"
#include "ruletools/birth_survival.h"
#include "ruletools/rule_text.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/convert_runner.h"

namespace {

bool have_bgolly() { return run_command("command -v bgolly").status == 0; }

// The live cells of an RLE that bgolly wrote, from its top left cell: the
// plain two-state RLE it writes, read on its own terms.
std::vector<Cell> golly_cells(const std::string& rle) {
  std::vector<Cell> cells;
  std::size_t start = 0;
  while (start < rle.size() && (rle[start] == '#' || rle[start] == 'x')) start = rle.find('\n', start) + 1;
  int16_t row = 0;
  int16_t col = 0;
  int count = 0;
  for (std::size_t i = start; i < rle.size() && rle[i] != '!'; ++i) {
    const char ch = rle[i];
    if (ch >= '0' && ch <= '9') {
      count = count * 10 + (ch - '0');
      continue;
    }
    const int run = count == 0 ? 1 : count;
    count = 0;
    if (ch == 'o')
      for (int k = 0; k < run; ++k) cells.emplace_back(row, col++);
    else if (ch == 'b')
      col = static_cast<int16_t>(col + run);
    else if (ch == '$') {
      row = static_cast<int16_t>(row + run);
      col = 0;
    }
  }
  return cells;
}

// The cells moved so that the top row and the leftmost column are 0.
std::vector<Cell> normalised(std::vector<Cell> cells) {
  std::sort(cells.begin(), cells.end());
  if (cells.empty())
    return cells;
  const int16_t top = cells.front().first;
  int16_t left = cells.front().second;
  for (const auto& cell : cells) left = std::min(left, cell.second);
  for (auto& cell : cells) cell = {static_cast<int16_t>(cell.first - top), static_cast<int16_t>(cell.second - left)};
  std::sort(cells.begin(), cells.end());
  return cells;
}

class GollyOracle : public EngineTest {
protected:
  void SetUp() override {
    if (!have_bgolly())
      GTEST_SKIP() << "bgolly (Debian package golly) is not installed";
    EngineTest::SetUp();
  }

  // Golly's generation `generations` of an RLE file under a rule.
  std::vector<Cell> golly_run(const std::string& rle_path, const std::string& rule, int generations) {
    const std::string out = dir_.file("golly-out.rle");
    const CommandResult result = run_command("bgolly -q -q -m " + std::to_string(generations) + " -r '" + rule +
                                             "' -o " + out + " " + rle_path);
    EXPECT_EQ(result.status, 0) << result.out;
    return normalised(golly_cells(dir_.read("golly-out.rle")));
  }

  // TESSORA's generation `generations` of what is seeded: the first step
  // makes the seeded cells alive, each further one is a generation.
  std::vector<Cell> tessora_run(const RuleGenes& genes, int generations) {
    list_set_list_end(UPDATE_LIST);
    rule_genes_store(chromosome, genes);
    for (int step = 0; step <= generations; ++step) generation_step(chromosome);
    return normalised(live_cells());
  }

  TempDir dir_;
};

TEST_F(GollyOracle, GollyReadsTheRleOfAGunToTheSameCellsAsTessora) {
  dir_.write("GUN.LIF",
             "#D The glider gun.\n#P -18 -4\n"
             "........................*\n......................*.*\n"
             "............**......**............**\n...........*...*....**............**\n"
             "**........*.....*...**\n**........*...*.**....*.*\n"
             "..........*.....*.......*\n...........*...*\n............**\n");
  const CommandResult convert =
      run_convert("pattern " + dir_.file("GUN.LIF") + " --rule B3/S23 -o " + dir_.file("GUN.rle"));
  ASSERT_EQ(convert.status, 0) << convert.out;
  for (const int generations : {0, 1, 30, 75}) {
    generation_begin_seeding(chromosome);
    ASSERT_EQ(PatternFile().load(dir_.file("GUN.LIF")), 36);
    const std::vector<Cell> ours = tessora_run(rule_totalistic_genes("3", "23"), generations);
    EXPECT_EQ(golly_run(dir_.file("GUN.rle"), "B3/S23", generations), ours) << generations << " generations";
    EXPECT_GE(ours.size(), 36u);
  }
}

TEST_F(GollyOracle, AMapStringGivesGollyTheSameEvolution) {
  std::mt19937 random(1616);
  // A rule that neither birth/survival notation nor isotropic letters can
  // write: only its MAP names it for Golly.
  RuleGenes lopsided;
  std::uniform_int_distribution<int> code(BEHAVIOUR_ON, BEHAVIOUR_FLIP);
  for (auto& gene : lopsided) gene = static_cast<int16_t>(code(random));
  lopsided[0] = BEHAVIOUR_OFF;
  struct Case {
    std::string text;
  } cases[] = {{"B2-a/S12"}, {"B3/S2-i34q"}, {"B368/S245"}, {"B36/S23"}, {rule_text_map(lopsided)}};

  for (const Case& c : cases) {
    const CommandResult forms = run_convert("rule " + c.text);
    ASSERT_EQ(forms.status, 0) << forms.out;
    const std::size_t at = forms.out.find("MAP: ");
    ASSERT_NE(at, std::string::npos) << forms.out;
    const std::string map = forms.out.substr(at + 5, forms.out.find('\n', at) - at - 5);
    RuleGenes genes;
    std::string problem;
    ASSERT_TRUE(rule_text_read(c.text, genes, problem)) << problem;

    // A 14 x 14 soup at the centre; in 8 generations it grows at most 8
    // cells each way, nowhere near the edge of the grid.
    std::vector<PatternCell> soup;
    std::bernoulli_distribution lives(0.4);
    for (int16_t row = 93; row < 107; ++row)
      for (int16_t col = 120; col < 134; ++col)
        if (lives(random))
          soup.emplace_back(row, col);
    dir_.write("SOUP.rle", pattern_write_rle(soup, {}, ""));
    for (const int generations : {1, 8}) {
      generation_begin_seeding(chromosome);
      for (const auto& [row, col] : soup) grid_schedule_update(row, col, CELL_NEXT);
      const std::vector<Cell> ours = tessora_run(genes, generations);
      EXPECT_EQ(golly_run(dir_.file("SOUP.rle"), map, generations), ours) << c.text << ", " << generations;
      // Golly's own reading of the letters agrees too.
      if (c.text.rfind("MAP", 0) != 0) {
        EXPECT_EQ(golly_run(dir_.file("SOUP.rle"), c.text, generations), ours) << c.text << ", " << generations;
      }
    }
  }
}

// Files that TESSORA's readers once took differently from Golly: a "#"
// line longer than the reader's line pieces before an RLE header, and a
// Life 1.06 cell listed again. Golly's cells at generation 0 are TESSORA's,
// and so is their number.
TEST_F(GollyOracle, GollyReadsTheSameCellsFromLongCommentsAndRepeatedCells) {
  std::string repeats = "#Life 1.06\n";
  for (int i = 0; i < 10; ++i) repeats += "0 0\n1 1\n";
  const struct {
    const char* file;
    std::string text;
    std::size_t cells;
  } cases[] = {
      {"LONG.rle", "#C " + std::string(200, '-') + "\nx = 3, y = 3\nbo$2bo$3o!\n", 5},
      {"EXACT.rle", "#C" + std::string(147, '-') + "\nx = 3, y = 3\nbo$2bo$3o!\n", 5},
      {"REPEATS.lif", repeats + "2 0\n", 3},
  };
  for (const auto& c : cases) {
    dir_.write(c.file, c.text);
    generation_begin_seeding(chromosome);
    const uint16_t count = PatternFile().load(dir_.file(c.file));
    const std::vector<Cell> ours = tessora_run(rule_totalistic_genes("3", "23"), 0);
    EXPECT_EQ(count, ours.size()) << c.file;
    EXPECT_EQ(ours.size(), c.cells) << c.file;
    EXPECT_EQ(golly_run(dir_.file(c.file), "B3/S23", 0), ours) << c.file;
  }
}

// Golly's spelling of a rule with "_" between its halves, in a pattern that
// Golly ships: read by TESSORA as Golly reads it, the same generations.
TEST_F(GollyOracle, AnUnderscoredRuleRunsAsInGolly) {
  dir_.write("SIERPINSKI.rle", "#C A double Sierpinski triangle builder.\n"
                               "x = 3, y = 3, rule = B3_S23-a4ei6\nb2o$obo$b2o!\n");
  RuleGenes genes;
  std::string problem;
  ASSERT_TRUE(rule_text_read("B3_S23-a4ei6", genes, problem)) << problem;
  for (const int generations : {1, 10, 40}) {
    generation_begin_seeding(chromosome);
    ASSERT_EQ(PatternFile().load(dir_.file("SIERPINSKI.rle")), 6);
    const std::vector<Cell> ours = tessora_run(genes, generations);
    EXPECT_EQ(golly_run(dir_.file("SIERPINSKI.rle"), "B3_S23-a4ei6", generations), ours) << generations;
  }
}

} // namespace
