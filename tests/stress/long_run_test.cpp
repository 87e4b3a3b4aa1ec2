// A soup run for 100,000 generations by the real program in tessora-script,
// its counters and picture checked against the engine run in this process
// on the same file for as many generations.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/generation.h"
#include "engine/grid.h"
#include "engine/lists.h"
#include "patternui/pattern_file.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/script_runner.h"
#include "tests/support/temp_dir.h"
#include "tests/support/engine_fixture.h"

namespace {

constexpr int GENERATIONS = 100'000;
constexpr unsigned LIVE_COLOUR = 31;

// A 30 x 30 soup of about a third live cells, from a fixed linear
// congruential sequence so that every run is the same. It is busy for some
// 400 generations, then settles into still lifes and blinkers, so a count
// off by one generation shows in the picture.
std::string soup() {
  std::string text = "#D soup\n#N\n#P -15 -15\n";
  uint32_t state = 2;
  for (int row = 0; row < 30; ++row) {
    for (int col = 0; col < 30; ++col) {
      state = state * 1103515245u + 12345u;
      text += (state >> 16) % 3 == 0 ? '*' : '.';
    }
    text += '\n';
  }
  return text;
}

// Past the about screen, Conway's Life in the rule menu, main menu entry 0,
// "Load pattern file ", Enter on the only file.
const std::string TO_RUN = "ENTER ENTER ENTER DOWN ENTER ENTER ";

// How the run loop spends the polls: generation 0 finds the first IDLE poll;
// generation 1, halted, finds the second, waits, and reads Right; from then
// on each generation takes one poll of the last IDLE, and the poll after it
// ends the script. So IDLE:N there makes N + 2 generations, and the counter
// shows the last one computed: N + 1.
std::string run_keys(int generations) { return TO_RUN + "IDLE:2 RIGHT IDLE:" + std::to_string(generations - 2); }

class LongRun : public EngineTest {};

TEST_F(LongRun, AHundredThousandGenerationsMatchTheEngine) {
  TempDir dir;
  dir.write("work/patterns/SOUP.LIF", soup());
  dir.write("work/rules/LIFE", std::string(256, '\x02'));
  const ScriptRun r = run_script(dir.path() / "work", run_keys(GENERATIONS));
  ASSERT_EQ(r.status, HEADLESS_KEYS_EXHAUSTED);

  set_life(chromosome);
  const uint16_t seeded = PatternFile().load((dir.path() / "work/patterns/SOUP.LIF").string());
  list_set_list_end(UPDATE_LIST);
  ASSERT_GT(seeded, 200);
  uint16_t count = 0;
  for (int g = 0; g < GENERATIONS; ++g) count = generation_step(chromosome);

  EXPECT_EQ(r.at(1, 34, 5), "99999"); // generations 0 .. 99,999
  char cells[8];
  std::snprintf(cells, sizeof cells, "%5u", static_cast<unsigned>(count));
  EXPECT_EQ(r.at(4, 34, 5), cells);
  EXPECT_EQ(live_cells().size(), count);
  // The picture holds exactly the engine's live cells of that generation.
  int drawn = 0;
  for (int16_t row = 1; row < GRID_ROWS - 1; ++row)
    for (int16_t col = 1; col < GRID_COLS - 1; ++col) {
      const bool lit = r.pixel(col, row) == LIVE_COLOUR;
      drawn += lit;
      EXPECT_EQ(lit, grid_is_alive(row, col) == 1) << row << "," << col;
    }
  EXPECT_EQ(drawn, count);
}

} // namespace
