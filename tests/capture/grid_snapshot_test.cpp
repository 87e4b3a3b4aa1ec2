// Grid snapshots: written, loaded back through the pattern loader, the same
// cells; names already taken are never replaced.
#include "capture/grid_snapshot.h"

#include "patternui/pattern_file.h"
#include "patternui/pattern_lines.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

class GridSnapshotTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir_.make_dir("patterns");
  }

  // The cells made alive, as the run screen shows them after generation 0.
  void make_alive(const std::vector<Cell>& cells) {
    seed(cells);
    generation_step(chromosome);
  }

  // Saves the grid, clears it, loads the file and returns the cells it
  // seeded once alive.
  std::vector<Cell> save_and_reload(std::string& name) {
    std::string why;
    EXPECT_TRUE(snapshot_save(snapshot_life_text(snapshot_description(7, chromosome)), name, why))
        << why;
    generation_begin_seeding(chromosome);
    const uint16_t count = PatternFile().load(name);
    list_set_list_end(UPDATE_LIST);
    EXPECT_EQ(generation_step(chromosome), count);
    return live_cells();
  }

  TempDir dir_;
  InDirectory in_{dir_.path()};
};

struct SnapshotCase {
  const char* name;
  std::vector<Cell> cells;
};

std::vector<Cell> random_cells(unsigned seed, int16_t first_col, int16_t last_col) {
  std::mt19937 random(seed);
  std::set<Cell> cells;
  for (int16_t row = 1; row < GRID_ROWS - 1; ++row)
    for (int16_t col = first_col; col <= last_col; ++col)
      if (random() % 3 == 0)
        cells.emplace(row, col);
  return {cells.begin(), cells.end()};
}

TEST_F(GridSnapshotTest, ReloadsCellForCell) {
  const SnapshotCase cases[] = {
      {"a glider at the centre", {{99, 128}, {100, 129}, {101, 127}, {101, 128}, {101, 129}}},
      {"one cell", {{100, 127}}},
      {"the four corners of the interior", {{1, 1}, {1, 253}, {198, 1}, {198, 253}}},
      {"rows with gaps between", {{10, 50}, {10, 52}, {40, 60}, {180, 50}}},
      {"as wide as one block can be", {{50, 20}, {60, 20 + PATTERN_PIECE_MAX - 2}, {61, 21}}},
      {"a line piece wide", {{50, 20}, {60, 20 + PATTERN_PIECE_MAX - 1}, {61, 21}}},
      {"the whole width", {{100, 1}, {100, 253}}},
      {"a random third of the interior", random_cells(16, 1, 253)},
      {"nothing alive", {}},
  };
  for (const SnapshotCase& c : cases) {
    SetUp();
    make_alive(c.cells);
    ASSERT_EQ(live_cells(), c.cells) << c.name;
    std::string name;
    EXPECT_EQ(save_and_reload(name), c.cells) << c.name << " in " << name;
  }
}

TEST_F(GridSnapshotTest, SaysTheGenerationAndTheRuleInItsDescription) {
  set_life(chromosome);
  make_alive({{100, 127}});
  std::string name, why;
  ASSERT_TRUE(snapshot_save(snapshot_life_text(snapshot_description(42, chromosome)), name, why));
  const std::string text = dir_.read(name);
  EXPECT_EQ(text.rfind("#Life 1.05\n#D TESSORA snapshot of generation 42\n#D Rule: B3/S23\n", 0), 0u)
      << text;
  ItemArray lines;
  PatternFile().read_description(lines, name);
  EXPECT_STREQ(lines.at(0).text(), " TESSORA snapshot of generation 42");
  EXPECT_STREQ(lines.at(1).text(), " Rule: B3/S23");
}

TEST_F(GridSnapshotTest, ARuleTextCannotWriteIsGivenAsItsGeneCodes) {
  set_life(chromosome);
  chromosome_set_gene_behaviour(chromosome, 1, 9); // acts as off; no notation says so
  const std::vector<std::string> lines = snapshot_description(5, chromosome);
  ASSERT_EQ(lines.size(), 2u + GENE_COUNT / 32);
  EXPECT_EQ(lines[1], "Rule: the gene codes in hexadecimal, gene 0 first");
  // Genes 0-31 of Life: 3 (three neighbours) on, 2 kept, the rest off.
  std::string genes;
  for (int gene = 0; gene < 32; ++gene)
    genes += gene == 1 ? "09" : "0" + std::to_string(conway_code(gene));
  EXPECT_EQ(lines[2], "000-031 " + genes);
  // Every line is shorter than a piece of the loader, so none is split.
  for (const std::string& line : lines)
    EXPECT_LT(line.size() + 3, size_t(PATTERN_PIECE_MAX));
}

TEST_F(GridSnapshotTest, ANameAlreadyTakenIsNeverReplaced) {
  make_alive({{100, 127}});
  std::string first, second, why;
  const std::string text = snapshot_life_text({});
  ASSERT_TRUE(snapshot_save(text, first, why)) << why;
  // Someone else's file under the next number, and the first one again.
  const int number = std::stoi(first.substr(std::string("patterns/SNAP").size()));
  char taken[40];
  std::snprintf(taken, sizeof taken, "patterns/SNAP%04d.LIF", number + 1);
  dir_.write(taken, "#D mine\n");
  ASSERT_TRUE(snapshot_save(text, second, why)) << why;
  char expected[40];
  std::snprintf(expected, sizeof expected, "patterns/SNAP%04d.LIF", number + 2);
  EXPECT_EQ(second, expected);
  EXPECT_EQ(dir_.read(taken), "#D mine\n");
  EXPECT_EQ(dir_.read(first), text);
  EXPECT_EQ(dir_.read(second), text);
  // No temporary file is left behind.
  for (const std::string& file : dir_.names_in("patterns"))
    EXPECT_NE(file[0], '.') << file;
}

TEST_F(GridSnapshotTest, AMissingPatternsDirectoryIsSaidNotCrashedOn) {
  std::filesystem::remove_all(dir_.path() / "patterns");
  std::string name, why;
  EXPECT_FALSE(snapshot_save(snapshot_life_text({}), name, why));
  EXPECT_NE(why.find("patterns"), std::string::npos) << why;
}

} // namespace
