// The population history against the engine's own runs: its cells are the
// engine's count, and its births and deaths those of a comparison of whole
// grids, generation by generation.
#include "capture/population_history.h"

#include "tests/support/engine_fixture.h"
#include "tests/support/engine_targets.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class PopulationHistoryTest : public EachEngineTest {
protected:
  // Runs `generations` generations after the starting pattern and checks
  // every row against the engine and a whole-grid comparison.
  void run_and_check(int generations) {
    const uint16_t seeded = generation_step(chromosome);
    std::set<Cell> before = as_set(live_cells());
    const PopulationRow& first = history_->start(0);
    EXPECT_EQ(first.generation, 0);
    EXPECT_EQ(first.cells, seeded);
    EXPECT_EQ(first.births, 0);
    EXPECT_EQ(first.deaths, 0);
    for (int g = 1; g <= generations; ++g) {
      const uint16_t count = generation_step(chromosome);
      const std::set<Cell> after = as_set(live_cells());
      int births = 0, deaths = 0;
      for (const Cell& cell : after)
        births += !before.count(cell);
      for (const Cell& cell : before)
        deaths += !after.count(cell);
      const PopulationRow row = history_->step();
      ASSERT_EQ(row.generation, g);
      ASSERT_EQ(row.cells, count) << "generation " << g;
      ASSERT_EQ(row.births, births) << "generation " << g;
      ASSERT_EQ(row.deaths, deaths) << "generation " << g;
      ASSERT_EQ(int(row.births) - int(row.deaths), int(after.size()) - int(before.size()));
      before = after;
    }
  }

  static std::set<Cell> as_set(const std::vector<Cell>& cells) { return {cells.begin(), cells.end()}; }

  // Far too big for the stack.
  std::unique_ptr<PopulationHistory> history_ = std::make_unique<PopulationHistory>();
};

TEST_P(PopulationHistoryTest, ABlinkerBearsTwoAndLosesTwoEveryGeneration) {
  set_life(chromosome);
  seed({{100, 126}, {100, 127}, {100, 128}});
  generation_step(chromosome);
  history_->start(0);
  for (int g = 1; g <= 4; ++g) {
    generation_step(chromosome);
    const PopulationRow row = history_->step();
    EXPECT_EQ(row.cells, 3);
    EXPECT_EQ(row.births, 2);
    EXPECT_EQ(row.deaths, 2);
  }
}

// Sparse: the R-pentomino's growth, its gliders reaching the ring.
TEST_P(PopulationHistoryTest, FollowsTheRPentominoUnderLife) {
  set_life(chromosome);
  seed({{99, 128}, {99, 129}, {100, 127}, {100, 128}, {101, 128}});
  run_and_check(1200);
}

// Dense: a soup, and a rule that fills the whole interior, compared whole.
TEST_P(PopulationHistoryTest, FollowsADenseSoupAndAFloodingRule) {
  set_life(chromosome);
  seed(interior_soup(19, 2));
  run_and_check(60);

  SetUp();
  set_all(chromosome, BEHAVIOUR_ON);
  seed({{100, 127}});
  run_and_check(120);
}

// The counting on every instruction set compiled in that this processor
// has, the portable one included.
TEST_P(PopulationHistoryTest, CountsAlikeOnEveryTarget) {
  const int ran = for_each_kernel_target([&] {
    SetUp();
    set_life(chromosome);
    seed(interior_soup(23, 2));
    run_and_check(40);
  });
  EXPECT_GE(ran, 1);
}

// The thinning of the rows kept, on the default engine alone.
class PopulationHistoryRowsTest : public EngineTest {
protected:
  std::unique_ptr<PopulationHistory> history_ = std::make_unique<PopulationHistory>();
};

TEST_F(PopulationHistoryRowsTest, ALongRunKeepsEverySecondRowOnceFull) {
  set_life(chromosome);
  seed({{100, 126}, {100, 127}, {100, 128}});
  generation_step(chromosome);
  history_->start(0);
  const int32_t last = static_cast<int32_t>(PopulationHistory::CAPACITY) + 10;
  for (int32_t g = 1; g <= last; ++g) {
    generation_step(chromosome);
    history_->step();
  }
  const std::vector<PopulationRow>& rows = history_->rows();
  EXPECT_EQ(history_->stride(), 2);
  ASSERT_EQ(rows.size(), PopulationHistory::CAPACITY / 2 + 6);
  for (size_t i = 0; i < rows.size(); ++i)
    ASSERT_EQ(rows[i].generation, int32_t(2 * i));
  EXPECT_EQ(rows.back().generation, last);
}

TESSORA_ON_EACH_ENGINE(PopulationHistoryTest);

} // namespace
