// The used-genes display after the engine has run a pattern: it shows the
// genes the evaluate phase consulted, and only those.
#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <utility>
#include <vector>

#include "engine/chromosome.h"
#include "engine/generation.h"
#include "engine/grid.h"
#include "engine/lists.h"
#include "platform/front/backend.h"
#include "ruletools/presets.h"
#include "ruletools/rule_display.h"
#include "screen/view.h"
#include "tests/support/conway.h"
#include "table_model.h"

namespace {

class UsedGenes : public ::testing::Test {
protected:
  void SetUp() override {
    platform_reset();
    view_select_normal();
    rule_preset_conway(0);
  }
  void TearDown() override {
    generation_begin_seeding(0);
    list_set_list_end(UPDATE_LIST);
    chromosome_fill_off(0);
  }

  static void run(const std::vector<std::pair<int16_t, int16_t>>& cells, int generations) {
    generation_begin_seeding(0);
    for (const auto& [row, col] : cells) grid_schedule_update(row, col, CELL_NEXT);
    list_set_list_end(UPDATE_LIST);
    for (int i = 0; i < generations; ++i) generation_step(0);
    // The run drew its cells; the display starts from a text screen as it
    // does when the menu calls it.
    platform_reset();
    rule_display(0, RULE_DISPLAY_USED);
  }
};

// A lone cell: its own gene (no neighbour) and the eight single-neighbour
// genes around it are consulted once; then it dies and nothing is left.
TEST_F(UsedGenes, LoneCellShowsTheFirstNinePositions) {
  run({{100, 100}}, 3);
  for (int p = 0; p < 256; ++p) {
    EXPECT_EQ(table_model::block_colour(p), p <= 8 ? 1 : 0) << p;
    EXPECT_EQ(chromosome_gene_used(0, rule_gene_at_position(static_cast<int16_t>(p))), p <= 8 ? 1 : 0) << p;
  }
}

TEST_F(UsedGenes, BlinkerShowsWhatItConsulted) {
  run({{100, 99}, {100, 100}, {100, 101}}, 4);
  std::set<int> used;
  for (int gene = 0; gene < 256; ++gene)
    if (chromosome_gene_used(0, gene)) used.insert(gene);
  // The horizontal middle (W, E), the cells born above (SW, S, SE) and below
  // (NW, N, NE) it, and the vertical middle (N, S); never eight neighbours.
  for (int gene : {17, 14, 224, 68}) EXPECT_TRUE(used.count(gene)) << gene;
  EXPECT_FALSE(used.count(255));

  std::array<uint8_t, FRAME_PICTURE_BYTES> want =
      table_model::picture([&](int gene) { return used.count(gene) ? conway_colour(gene) : uint8_t{0}; });
  EXPECT_TRUE(std::equal(want.begin(), want.end(), frame_bytes()));
}

} // namespace
