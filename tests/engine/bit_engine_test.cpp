// BitEngine as a tool uses it: several engines in one process, seeded and
// stepped without drawing, each on its own.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/bit_engine.h"
#include "platform/front/backend.h"
#include "platform/frame.h"
#include "tests/support/conway.h"
#include "tests/support/engine_targets.h"

namespace {

using Cells = std::vector<std::pair<int16_t, int16_t>>;

struct Tool {
  BitEngine engine;
  std::array<int16_t, GENE_COUNT> behaviour{};
  std::array<int16_t, GENE_COUNT> used{};

  explicit Tool(const Cells& cells) {
    for (int gene = 0; gene < GENE_COUNT; ++gene)
      behaviour[gene] = conway_code(gene);
    engine.clear();
    for (auto [row, col] : cells)
      engine.decide_alive(row, col);
  }
  uint16_t step() { return engine.step(behaviour.data(), used.data(), 0, BitDraw::NONE); }
  Cells alive() const {
    Cells cells;
    for (int16_t row = 0; row < GRID_ROWS; ++row)
      for (int16_t col = 0; col < GRID_COLS; ++col)
        if (engine.cell_byte(row, col) & CELL_ALIVE)
          cells.emplace_back(row, col);
    return cells;
  }
};

Cells shifted(const Cells& cells, int16_t rows, int16_t cols) {
  Cells moved;
  for (auto [row, col] : cells)
    moved.emplace_back(static_cast<int16_t>(row + rows), static_cast<int16_t>(col + cols));
  return moved;
}

const Cells GLIDER = {{10, 11}, {11, 12}, {12, 10}, {12, 11}, {12, 12}};
const Cells BLINKER = {{100, 60}, {100, 61}, {100, 62}};

TEST(BitEngine, EnginesInOneProcessRunApartAndDrawNothing) {
  platform_reset();
  Tool glider(GLIDER), blinker(BLINKER);
  EXPECT_EQ(glider.step(), 5); // generation 0 applies the seeded cells
  EXPECT_EQ(blinker.step(), 3);
  for (int generation = 1; generation <= 4; ++generation) {
    EXPECT_EQ(glider.step(), 5);
    EXPECT_EQ(blinker.step(), 3);
  }
  // After four generations more the glider has moved one cell down and
  // right; the blinker, after an even number, stands as it was seeded.
  EXPECT_EQ(glider.alive(), shifted(GLIDER, 1, 1));
  EXPECT_EQ(blinker.alive(), BLINKER);
  EXPECT_EQ(glider.used[0], 0);  // no live cell without a live neighbour
  EXPECT_EQ(glider.used[1], 1);  // a cell with only its west neighbour alive
  for (int i = 0; i < FRAME_BYTES; ++i)
    ASSERT_EQ(frame_bytes()[i], 0) << i;
}

TEST(BitEngine, OnlyTheInteriorCanBeDecidedAlive) {
  Tool edges({{0, 5}, {199, 5}, {5, 0}, {5, 254}, {-1, 5}, {5, 255}, {1, 1}, {198, 253}});
  EXPECT_EQ(edges.step(), 2);
  EXPECT_EQ(edges.alive(), (Cells{{1, 1}, {198, 253}}));
  EXPECT_EQ(edges.engine.listed(), 2);      // both alive, decided to die alone
  EXPECT_EQ(edges.engine.candidates(), 18); // their blocks, ring cells included
  EXPECT_EQ(edges.step(), 0);
  EXPECT_EQ(edges.alive(), Cells{});
  EXPECT_EQ(edges.engine.listed(), 0);
  EXPECT_EQ(edges.engine.cell_byte(1, 1), CELL_HAS_LIVED);
  EXPECT_EQ(edges.engine.cell_byte(198, 253), CELL_HAS_LIVED);
}

// Loading finds a flag wherever a row holds it, the grid's very last byte
// included, and refuses a stray bit there as anywhere.
TEST(BitEngine, LoadFindsAFlagInAnyColumnOnEveryTarget) {
  static std::array<uint8_t, GRID_CELLS> cells;
  static BitEngine engine;
  Tool rule({});
  const std::pair<int16_t, int16_t> places[] = {{0, 0}, {7, 63}, {8, 64}, {100, 191}, {101, 192}, {GRID_ROWS - 1, GRID_COLS - 1}};
  const int ran = for_each_kernel_target([&] {
    for (auto [row, col] : places) {
      SCOPED_TRACE(testing::Message() << row << ", " << col);
      cells.fill(0);
      cells[row * GRID_COLS + col] = CELL_HAS_LIVED;
      ASSERT_TRUE(engine.load(cells.data(), 0, 0, rule.behaviour.data(), rule.used.data(), 0));
      EXPECT_EQ(engine.cell_byte(row, col), CELL_HAS_LIVED);
      cells[row * GRID_COLS + col] = 0x40;
      EXPECT_FALSE(engine.load(cells.data(), 0, 0, rule.behaviour.data(), rule.used.data(), 0));
    }
  });
  EXPECT_GT(ran, 0);
}

} // namespace
