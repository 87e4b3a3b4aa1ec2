// The whole program, in process on the headless backend: a pattern drawn in
// the editor and then run on the run screen under Conway's Life.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"
#include "app/main_program.h"
#include "editor_harness.h"
#include "engine/chromosome.h"

namespace {

constexpr unsigned BLACK = 0, BLUE = 1, RED = 4, WHITE = 31;

// Past the about screen and the rule menu (Conway's Life), then the main
// menu's first entry and the starting-pattern menu's first: the editor.
const std::string START = "ENTER ENTER ";
const std::string DRAW = "ENTER ENTER ";
// The editor's Enter; the run loop's first poll then finds no key, so
// generation 0 is computed and shown before the run waits.
const std::string RUN = "ENTER IDLE:1 ";
// From the main menu's first entry up, round past Quit and About, to "Zoom
// in" (whether Continue is enabled or not), chosen; the menu comes back.
const std::string ZOOM_IN = repeat("UP", 3) + "ENTER ";

class DrawAndRun : public ::testing::Test {
protected:
  DrawAndRun() : here_(dir_.path()) {
    dir_.write("patterns/GLIDER.LIF", "#P 0 0\n.*.\n..*\n***\n");
    dir_.write("rules/LIFE", std::string(256, '\x02'));
  }

  // Each run allocates the one chromosome afresh.
  int run(const std::string& keys) {
    chromosome_reset_store();
    return run_with_keys(tessora_main, keys);
  }

  std::string time() const { return screen_text(1, 34, 5); }
  std::string cells() const { return screen_text(4, 34, 5); }

  TempDir dir_;
  InDirectory here_;
};

TEST_F(DrawAndRun, ABlinkerDrawnThenStepped) {
  ASSERT_EQ(run(START + DRAW + "SPACE RIGHT RIGHT " + RUN), KEYS_EXHAUSTED);
  // Generation 0 at once: the editor's count, not the four listed entries.
  EXPECT_EQ(time(), "    0");
  EXPECT_EQ(cells(), "    3");
  for (int x = 127; x <= 129; ++x) EXPECT_EQ(pixel(x, 100), WHITE) << x;
  EXPECT_EQ(pixel(0, 0), RED);
  // The run screen's own texts; nothing of the editor's is left beside them.
  EXPECT_EQ(screen_text(0, 32, 8), " Time:- ");
  EXPECT_EQ(screen_text(1, 32, 8), "      0 ");
  EXPECT_EQ(screen_text(2, 32, 8), "        ");
  EXPECT_EQ(screen_text(7, 32, 8), "arrow   ");
  EXPECT_EQ(screen_text(12, 32, 8), "        ");
  EXPECT_EQ(screen_text(13, 32, 8), "        ");
  EXPECT_EQ(screen_text(22, 32, 8), "CA      ");
  EXPECT_EQ(screen_text(23, 32, 8), "Display ");
  EXPECT_EQ(screen_text(24, 32, 8), "Screen  ");

  ASSERT_EQ(run(START + DRAW + "SPACE RIGHT RIGHT " + RUN + "UP"), KEYS_EXHAUSTED);
  EXPECT_EQ(time(), "    1");
  EXPECT_EQ(cells(), "    3");
  for (int y = 99; y <= 101; ++y) EXPECT_EQ(pixel(128, y), WHITE) << y;
  EXPECT_EQ(pixel(127, 100), BLUE);
  EXPECT_EQ(pixel(129, 100), BLUE);
}

TEST_F(DrawAndRun, CellsListedButLeftDeadTurnBlue) {
  ASSERT_EQ(run(START + DRAW + "SPACE SPACE RIGHT " + RUN), KEYS_EXHAUSTED);
  EXPECT_EQ(time(), "    0");
  EXPECT_EQ(cells(), "    0");
  EXPECT_EQ(pixel(127, 100), BLUE);
  EXPECT_EQ(pixel(128, 100), BLUE);
  EXPECT_EQ(pixel(126, 100), BLACK);
  EXPECT_EQ(pixel(129, 100), BLACK);
}

TEST_F(DrawAndRun, ZoomedViewHasNoBorder) {
  ASSERT_EQ(run(START + ZOOM_IN + DRAW + "SPACE DOWN " + RUN), KEYS_EXHAUSTED);
  EXPECT_EQ(cells(), "    2");
  EXPECT_EQ(pixel(126, 100), WHITE);
  EXPECT_EQ(pixel(126, 102), WHITE);
  EXPECT_EQ(pixel(126, 101), BLACK);
  EXPECT_EQ(pixel(0, 0), BLACK);
  EXPECT_EQ(pixel(254, 100), BLACK);
}

TEST_F(DrawAndRun, MoreThan32767CellsAreCountedInFull) {
  // Pen up to the interior's top-left corner, then down, sweeping 130 whole
  // rows of 253 cells to and fro.
  std::string keys = START + DRAW + repeat("UP", 99) + repeat("LEFT", 126) + "SPACE ";
  constexpr int ROWS = 130;
  for (int row = 0; row < ROWS; ++row) {
    keys += repeat(row % 2 == 0 ? "RIGHT" : "LEFT", 252);
    if (row + 1 < ROWS) keys += "DOWN ";
  }
  ASSERT_EQ(run(keys + RUN), KEYS_EXHAUSTED);
  EXPECT_EQ(cells(), "32890");
  EXPECT_EQ(pixel(1, 1), WHITE);
  EXPECT_EQ(pixel(253, 130), WHITE);
  EXPECT_EQ(pixel(1, 131), BLACK);
}

} // namespace
