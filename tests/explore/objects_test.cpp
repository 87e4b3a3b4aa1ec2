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
