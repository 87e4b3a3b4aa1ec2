// Objects run alone: what comes back in place, what comes back shifted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "explore/objects.h"
#include "tests/explore/rules.h"

namespace {

// Cells drawn as rows of '*' and '.', top-left at (row, col).
void draw(GridBits& bits, int row, int col, const std::vector<std::string>& picture) {
  for (std::size_t r = 0; r < picture.size(); ++r)
    for (std::size_t c = 0; c < picture[r].size(); ++c)
      if (picture[r][c] == '*')
        bits.set(row + static_cast<int>(r), col + static_cast<int>(c));
}

ObjectCensus census_of(const RuleGenes& genes, const std::vector<std::vector<std::string>>& objects) {
  GridBits bits{};
  int col = 5;
  for (const auto& object : objects) {
    draw(bits, 20, col, object);
    col += 30;
  }
  ObjectFinder finder;
  finder.start(genes);
  finder.survey(bits);
  return finder.census();
}

const std::vector<std::string> GLIDER = {".*.", "..*", "***"};
const std::vector<std::string> BLINKER = {"***"};
const std::vector<std::string> BLOCK = {"**", "**"};
const std::vector<std::string> LWSS = {".*..*", "*....", "*...*", "****."};

TEST(Objects, AGliderIsASpaceshipOfPeriodFourMovingDiagonally) {
  const ObjectCensus census = census_of(conway_genes(), {GLIDER});
  EXPECT_EQ(census.ships, 1);
  EXPECT_EQ(census.ship_period, 4);
  EXPECT_EQ(census.ship_dx, 1);
  EXPECT_EQ(census.ship_dy, 1);
  EXPECT_EQ(census.oscillators, 0);
}

TEST(Objects, TheShortestPeriodShipIsReportedAndEachObjectCountsOnce) {
  // Two gliders in the same phase are one object; the spaceship moves west
  // two cells in four generations.
  const ObjectCensus census = census_of(conway_genes(), {GLIDER, GLIDER, LWSS, BLINKER, BLINKER, BLOCK});
  EXPECT_EQ(census.ships, 2);
  EXPECT_EQ(census.ship_period, 4);
  EXPECT_EQ(census.oscillators, 1);
  EXPECT_EQ(census.oscillator_period, 2);
}

TEST(Objects, StillLifesAndObjectsTooSmallOrCloseTogetherAreNotCounted) {
  // A block is still; a lone cell that moves is not an object; a glider
  // two cells from a block belongs to one object with it.
  GridBits bits{};
  draw(bits, 20, 20, GLIDER);
  draw(bits, 20, 24, BLOCK);
  draw(bits, 60, 60, {"*"});
  ObjectFinder finder;
  RuleGenes dot = every_gene(BEHAVIOUR_OFF);
  dot[128] = BEHAVIOUR_ON; // a cell with only its NW neighbour alive is born: a lone cell moves SE
  finder.start(dot);
  finder.survey(bits);
  EXPECT_EQ(finder.census().ships, 0);
  finder.start(conway_genes());
  finder.survey(bits);
  EXPECT_EQ(finder.census().ships, 0);
  EXPECT_EQ(finder.census().oscillators, 0);
}

// Under a rule that keeps every cell, each object of four cells or more is
// a still life counted where it was found.
std::vector<ObjectSighting> kept_objects(const GridBits& bits) {
  ObjectFinder finder;
  finder.start(every_gene(BEHAVIOUR_KEEP));
  finder.survey(bits);
  return finder.sightings();
}

TEST(Objects, CellsWithinTwoRowsAndColumnsOfEachOtherAreOneObject) {
  const std::string block = "s_3.3";
  const struct {
    const char* what;
    std::vector<std::pair<int, int>> blocks; // top-left cells
    int objects;
  } cases[] = {
      {"one empty column between", {{20, 20}, {20, 23}}, 1},
      {"two empty columns between", {{20, 20}, {20, 24}}, 2},
      {"one empty row between", {{20, 20}, {23, 20}}, 1},
      {"two empty rows between", {{20, 20}, {24, 20}}, 2},
      {"one empty diagonal between", {{20, 20}, {23, 23}}, 1},
      {"two empty diagonals between", {{20, 20}, {24, 24}}, 2},
      {"across a word, one empty column", {{20, 62}, {20, 65}}, 1},
      {"across a word, two empty columns", {{20, 61}, {20, 65}}, 2},
      {"the last cells of the interior", {{197, 252}, {194, 249}}, 1},
  };
  for (const auto& c : cases) {
    GridBits bits{};
    for (const auto& [row, col] : c.blocks)
      draw(bits, row, col, BLOCK);
    const std::vector<ObjectSighting> found = kept_objects(bits);
    const bool apart = c.objects == 2;
    ASSERT_EQ(found.size(), 1u) << c.what;
    EXPECT_EQ(found[0].code == block, apart) << c.what;
    EXPECT_EQ(found[0].count, c.objects) << c.what;
  }
}

TEST(Objects, AnObjectAsWideOrTallAsTheLargestIsRunAndOneCellMoreIsNot) {
  for (const int length : {OBJECT_MAX_SIDE - 1, OBJECT_MAX_SIDE, OBJECT_MAX_SIDE + 1}) {
    GridBits across{}, down{};
    for (int k = 0; k < length; ++k) {
      across.set(100, 60 + k);
      down.set(40 + k, 100);
    }
    const std::size_t objects = length <= OBJECT_MAX_SIDE ? 1 : 0;
    EXPECT_EQ(kept_objects(across).size(), objects) << length;
    EXPECT_EQ(kept_objects(down).size(), objects) << length;
  }
}

TEST(Objects, ObjectsJoinedOnlyBelowAreOneAndComeInTheOrderOfTheirFirstCells) {
  // A U whose east arm starts higher than its west one, joined along the
  // bottom: its first cell lies above the rectangle's, which lies west of
  // it and above the U's west arm.
  GridBits bits{};
  for (int row = 10; row <= 20; ++row)
    draw(bits, row, 40, {"**"});
  for (int row = 12; row <= 20; ++row)
    draw(bits, row, 30, {"**"});
  draw(bits, 20, 30, {"************"});
  draw(bits, 11, 5, {"***", "***"});
  const std::vector<ObjectSighting> found = kept_objects(bits);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].count, 1);
  EXPECT_EQ(found[1].code, "s_7.7"); // the rectangle, turned to its fewest rows
  EXPECT_EQ(found[1].count, 1);
}

TEST(Objects, ShapesCompareByTheirCellsFromTheirCorner) {
  GridBits a{}, b{};
  draw(a, 10, 60, GLIDER); // across a word boundary
  draw(b, 150, 200, GLIDER);
  const Shape first = shape_in(a, {10, 12, 60, 62}), second = shape_in(b, {150, 152, 200, 202});
  EXPECT_TRUE(first == second);
  EXPECT_EQ(first.hash(), second.hash());
  EXPECT_EQ(first.rows[0], 0b010u);
  EXPECT_EQ(first.rows[2], 0b111u);
  b.set(151, 200);
  EXPECT_FALSE(first == shape_in(b, {150, 152, 200, 202}));
}

} // namespace
