/*
 * Drives generation_step over small seeded patterns on each engine and checks the count, the
 * lists, the used genes, the cell bytes and the pixels. A step first applies the update list,
 * which gives the returned count and the drawing, then evaluates the cells around the live ones
 * and lists the decisions for the next step. The first call after seeding therefore returns the
 * seeds themselves, and a rule's effect shows one call after its evaluation. Tests that need a
 * second fresh start call SetUp again themselves.
 */
#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"
#include "platform/frame.h"

namespace {

using GenerationTest = EachEngineTest;

std::set<int> used_genes(int16_t chromosome) {
  std::set<int> genes;
  for (int gene = 0; gene < GENE_COUNT; ++gene)
    if (chromosome_gene_used(chromosome, gene))
      genes.insert(gene);
  return genes;
}

bool frame_blank() {
  return std::all_of(frame_bytes(), frame_bytes() + FRAME_BYTES, [](uint8_t b) { return b == 0; });
}

// Even with every gene on nothing is born, because only cells near a live one become candidates.
TEST_P(GenerationTest, AnEmptyUpdateListStaysEmptyAndDrawsNothing) {
  set_all(chromosome, BEHAVIOUR_ON);
  seed({});
  EXPECT_EQ(generation_step(chromosome), 0);
  EXPECT_EQ(list_end(CANDIDATE_LIST), 0);
  EXPECT_EQ(list_end(UPDATE_LIST), 0);
  EXPECT_TRUE(frame_blank());
  EXPECT_TRUE(used_genes(chromosome).empty());
}

TEST_P(GenerationTest, ALoneCellUnderLifeDiesAndIsDrawnBlue) {
  set_life(chromosome);
  seed({{40, 50}});
  EXPECT_EQ(generation_step(chromosome), 1);
  // The frame is 320 bytes wide, so cell (40, 50) is byte 40 * 320 + 50 = 12850.
  EXPECT_EQ(frame_load(40 * 320 + 50), 31);
  EXPECT_EQ(list_end(CANDIDATE_LIST), 9);
  EXPECT_EQ(list_end(UPDATE_LIST), 1); // the cell, to die
  // The cell itself has no live neighbour and consults gene 0; its eight neighbours each see it in
  // another direction, which sets a different single bit.
  EXPECT_EQ(used_genes(chromosome), (std::set<int>{0, 1, 2, 4, 8, 16, 32, 64, 128}));
  // The death alone changes the picture, so the backends show it.
  const uint32_t before = display_version();
  EXPECT_EQ(generation_step(chromosome), 0);
  EXPECT_NE(display_version(), before);
  EXPECT_EQ(frame_load(40 * 320 + 50), 1);
  EXPECT_TRUE(live_cells().empty());
  EXPECT_EQ(grid_cell_byte(40, 50), CELL_HAS_LIVED);
}

TEST_P(GenerationTest, ABlockUnderLifeListsItsFourCellsEachGeneration) {
  set_life(chromosome);
  const std::vector<Cell> block = {{20, 20}, {20, 21}, {21, 20}, {21, 21}};
  seed(block);
  for (int generation = 0; generation < 10; ++generation) {
    EXPECT_EQ(generation_step(chromosome), 4);
    EXPECT_EQ(live_cells(), block);
    EXPECT_EQ(list_end(UPDATE_LIST), 4);
    // The 3 x 3 surroundings of the four cells overlap into one 4 x 4 square, and a shared
    // candidate is listed once.
    EXPECT_EQ(list_end(CANDIDATE_LIST), 16);
  }
}

TEST_P(GenerationTest, GeneZeroOnOnlyKeepsIsolatedCells) {
  chromosome_set_gene_behaviour(chromosome, 0, BEHAVIOUR_ON);
  // The three are far enough apart that no candidate borders two of them; each neighbour sees one
  // live cell, never gene 0, so nothing is born.
  const std::vector<Cell> lone = {{10, 10}, {10, 30}, {100, 100}};
  seed(lone);
  for (int generation = 0; generation < 5; ++generation) {
    EXPECT_EQ(generation_step(chromosome), 3);
    EXPECT_EQ(live_cells(), lone);
  }
}

TEST_P(GenerationTest, TheOuterRingIsEvaluatedButNeverLives) {
  // Each neighbour of a lone cell sees it with another weight, so three of
  // these genes are consulted only by the ring cells next to it.
  const std::set<int> genes = {0, 1, 2, 4, 8, 16, 32, 64, 128};
  // One cell beside each edge, away from the corners, so that exactly three of its eight
  // neighbours lie on the ring.
  for (Cell cell : {Cell{1, 100}, Cell{198, 100}, Cell{100, 1}, Cell{100, 253}}) {
    SetUp();
    set_all(chromosome, BEHAVIOUR_ON);
    seed({cell});
    EXPECT_EQ(generation_step(chromosome), 1);
    EXPECT_EQ(used_genes(chromosome), genes) << cell.first << "," << cell.second;
    EXPECT_EQ(list_end(CANDIDATE_LIST), 9);
    // Nine candidates less the three on the ring leave six, the lone cell included.
    EXPECT_EQ(list_end(UPDATE_LIST), 6); // the three ring neighbours are not listed
    for (int generation = 0; generation < 3; ++generation)
      generation_step(chromosome);
    for (auto [row, col] : live_cells())
      EXPECT_TRUE(row > 0 && row < 199 && col > 0 && col < 254) << row << "," << col;
  }
}

TEST_P(GenerationTest, EveryGeneOnFillsExactlyTheInterior) {
  set_all(chromosome, BEHAVIOUR_ON);
  seed({{100, 127}});
  uint16_t count = 0;
  int generations = 0;
  // The filled area grows by one cell each way per step. From column 127 both side edges of the
  // interior are 126 columns off, farther than any row, so the loop ends after 127 steps; 300 only
  // stops a run that never fills.
  for (; count < INTERIOR_CELLS && generations < 300; ++generations) {
    count = generation_step(chromosome);
    ASSERT_LE(count, INTERIOR_CELLS);
  }
  EXPECT_EQ(count, INTERIOR_CELLS);
  EXPECT_EQ(generation_step(chromosome), INTERIOR_CELLS);
  // The interior is 198 x 253 = 50094 cells and the whole grid 200 x 255 = 51000, both within the
  // 16 bits of the count.
  EXPECT_EQ(list_end(CANDIDATE_LIST), GRID_CELLS); // the ring too, each once
  EXPECT_EQ(list_end(UPDATE_LIST), INTERIOR_CELLS);
  for (int16_t col = 0; col < GRID_COLS; ++col)
    EXPECT_FALSE(grid_is_alive(0, col) || grid_is_alive(199, col));
  for (int16_t row = 0; row < GRID_ROWS; ++row)
    EXPECT_FALSE(grid_is_alive(row, 0) || grid_is_alive(row, 254));
}

TEST_P(GenerationTest, ACellSeededThriceCountsThriceAndIsEnqueuedOnce) {
  set_life(chromosome);
  seed({{60, 60}, {60, 60}, {60, 60}});
  // The count is of update list entries applied, not of distinct live cells, so one cell listed
  // three times gives 3.
  EXPECT_EQ(generation_step(chromosome), 3);
  EXPECT_EQ(list_end(CANDIDATE_LIST), 9);
  EXPECT_EQ(live_cells(), (std::vector<Cell>{{60, 60}}));
}

TEST_P(GenerationTest, ANewRuleActsFromTheNextEvaluation) {
  set_life(chromosome);
  seed({{50, 49}, {50, 50}, {50, 51}}); // a blinker
  generation_step(chromosome);
  // The step above has already evaluated under Life and listed its decisions. Switching all genes
  // off now cannot undo them; it only governs the evaluation in the next step, whose deaths show
  // one call later.
  chromosome_fill_off(chromosome);
  // Applies Life's decision: the blinker turns upright.
  EXPECT_EQ(generation_step(chromosome), 3);
  EXPECT_EQ(live_cells(), (std::vector<Cell>{{49, 50}, {50, 50}, {51, 50}}));
  EXPECT_EQ(generation_step(chromosome), 0);
}

TEST_P(GenerationTest, AChromosomeOutsideTheStoreActsAsAllOff) {
  set_all(chromosome, BEHAVIOUR_ON);
  seed({{30, 30}, {30, 31}});
  // The seeds are applied before a rule is consulted, so they count 2 even here; the evaluation
  // then lists both to die. The next step applies those deaths and has no live cell left to
  // evaluate, so the real chromosome's genes stay unused although all are on.
  EXPECT_EQ(generation_step(1), 2);
  EXPECT_EQ(generation_step(chromosome), 0);
  EXPECT_TRUE(used_genes(chromosome).empty());
}

TEST_P(GenerationTest, TheApplyPhaseDrawsOnlyInsideTheViewWindow) {
  view_select_zoomed(); // rows 50 to 150, columns 64 to 190
  grid_schedule_update(60, 70, CELL_NEXT);
  grid_schedule_update(150, 190, CELL_NEXT); // drawn past the picture
  grid_schedule_update(70, 80, CELL_NEXT);
  // This second entry for the same cell withdraws the first one's decision before the step, so
  // neither entry draws it as alive.
  grid_schedule_update(70, 80, 0xFD); // listed, left dead: drawn blue
  // One cell just past each edge of the window, and one far from it.
  for (Cell outside : {Cell{49, 100}, Cell{151, 100}, Cell{100, 63}, Cell{100, 191}, Cell{10, 10}})
    grid_schedule_update(outside.first, outside.second, CELL_NEXT);
  list_set_list_end(UPDATE_LIST);
  generation_step(chromosome);

  // Comparing the whole frame also catches a pixel drawn for a cell outside the window.
  std::vector<uint8_t> expected(FRAME_BYTES, 0);
  expected[view_cell_offset(60, 70)] = 31;
  expected[view_cell_offset(150, 190)] = 31;
  expected[view_cell_offset(70, 80)] = 1;
  EXPECT_EQ(std::vector<uint8_t>(frame_bytes(), frame_bytes() + FRAME_BYTES), expected);
}

// Every generation that lists a cell in the view's window draws, so the
// display changes even when its picture does not (a still life keeps the
// backends awake); cells listed outside the window draw nothing.
TEST_P(GenerationTest, AStillLifeInTheWindowChangesTheDisplayEveryGeneration) {
  set_life(chromosome);
  seed({{10, 10}, {10, 11}, {11, 10}, {11, 11}, {100, 120}, {100, 121}, {101, 120}, {101, 121}});
  for (int generation = 0; generation < 4; ++generation) {
    const uint32_t before = display_version();
    EXPECT_EQ(generation_step(chromosome), 8);
    EXPECT_NE(display_version(), before) << generation;
  }
  SetUp();
  set_life(chromosome);
  view_select_zoomed(); // rows 50 to 150: the block at row 10 lies outside
  seed({{10, 10}, {10, 11}, {11, 10}, {11, 11}});
  for (int generation = 0; generation < 4; ++generation) {
    const uint32_t before = display_version();
    // The block is still applied and counted; only its drawing is left out.
    EXPECT_EQ(generation_step(chromosome), 4);
    EXPECT_EQ(display_version(), before) << generation;
  }
}

TESSORA_ON_EACH_ENGINE(GenerationTest);

} // namespace
