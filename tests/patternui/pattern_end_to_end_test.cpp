// From the main menu through the pattern file browser to the run screen,
// with the real program in tessora-script.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/script_runner.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs the whole program on key scripts in a temporary working directory and checks its exit
// status, screen text and pixels. Each test writes pattern files and a rule file first, then sends
// TO_BROWSER followed by the keys that pick a file. A script that stops in the browser shows the
// list and the preview; one that goes on with ENTER reaches the run screen, where the counters and
// lit pixels show what was seeded.
constexpr int KEYS_EXHAUSTED = 3;
constexpr unsigned LIVE = 31;

// Past the about screen and the rule menu (Conway's Life), main menu entry
// 0, then "Load pattern file " in the starting-pattern menu.
const std::string TO_BROWSER = "ENTER ENTER ENTER DOWN ENTER ";

class PatternRun : public ::testing::Test {
protected:
  // The three files differ in form on purpose: GLIDER.LIF has LF endings, ACORN.LIF has CR LF and
  // a block with negative offsets, and OVERLAP.LIF names one cell in two blocks.
  PatternRun() {
    dir_.write("work/patterns/GLIDER.LIF", "#D Glider\n#N\n#P 0 0\n.*.\n..*\n***\n");
    dir_.write("work/patterns/ACORN.LIF", "#D Acorn\r\n#D  seven cells\r\n#N\r\n#P -3 -1\r\n.*\r\n...*\r\n**..***\r\n");
    dir_.write("work/patterns/OVERLAP.LIF", "#P 0 0\n**\n#P 1 0\n**\n");
    dir_.write("work/rules/LIFE", std::string(256, '\x02'));
  }
  ScriptRun run(const std::string& keys) const { return run_script(dir_.path() / "work", keys); }

  TempDir dir_;
};

bool has(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

// The files were written in another order than the sorted one expected here. Rows 0 and 13 hold
// the top borders of the panes, so their contents start at rows 1 and 14.
TEST_F(PatternRun, TheBrowserListsAndPreviews) {
  const ScriptRun r = run(TO_BROWSER);
  EXPECT_EQ(r.status, KEYS_EXHAUSTED);
  EXPECT_TRUE(has(r.text[1], "ACORN.LIF")) << r.text[1];
  EXPECT_TRUE(has(r.text[2], "GLIDER.LIF")) << r.text[2];
  EXPECT_TRUE(has(r.text[3], "OVERLAP.LIF")) << r.text[3];
  EXPECT_TRUE(has(r.text[14], "║ Acorn ")) << r.text[14];
  EXPECT_TRUE(has(r.text[15], "║  seven cells ")) << r.text[15];
}

TEST_F(PatternRun, TheChosenFileIsSeededAndRunFromGenerationZero) {
  struct Case {
    const char* keys;
    const char* seeded; // the Cells counter at generation 0
    std::vector<std::pair<int, int>> cells;
  };
  // A block's offset counts from row 100, column 127. ACORN's "#P -3 -1" starts at row 99, column
  // 124, and the leading dot moves its first live cell to column 125. OVERLAP seeds 4 entries but
  // lights 3 pixels, since both blocks contain (100, 128).
  const Case cases[] = {
      {"ENTER", "    7", {{99, 125}, {100, 127}, {101, 124}, {101, 125}, {101, 128}, {101, 129}, {101, 130}}},
      {"g RIGHT ENTER", "    5", {{100, 128}, {101, 129}, {102, 127}, {102, 128}, {102, 129}}},
      // A cell listed twice counts twice at generation 0.
      {"DOWN DOWN ENTER", "    4", {{100, 127}, {100, 128}, {100, 129}}},
  };
  for (const Case& c : cases) {
    const ScriptRun r = run(TO_BROWSER + c.keys + " IDLE:1");
    EXPECT_EQ(r.status, KEYS_EXHAUSTED) << c.keys;
    EXPECT_EQ(r.at(1, 34, 5), "    0") << c.keys;
    EXPECT_EQ(r.at(4, 34, 5), c.seeded) << c.keys;
    int lit = 0;
    // The ranges leave out the border. Matching the total first means that the check of single
    // cells below also rules out extra ones.
    for (int y = 1; y < 199; ++y)
      for (int x = 1; x < 254; ++x) lit += r.pixel(x, y) == LIVE;
    EXPECT_EQ(lit, static_cast<int>(c.cells.size())) << c.keys;
    for (auto [row, col] : c.cells) EXPECT_EQ(r.pixel(col, row), LIVE) << c.keys << " " << row << "," << col;
  }
}

// The newer formats, dropped into the patterns directory as they are shared.
TEST(NewerFormatRun, GunSpaceshipAndPufferPreviewAndLoadInPlace) {
  TempDir dir;
  dir.write("work/rules/LIFE", std::string(256, '\x02'));
  // The row broken after "4b" goes on with "obo" in the next line; only "$" ends a row.
  dir.write("work/patterns/gun.rle", "#N Glider gun\n#C fires gliders\nx = 36, y = 9, rule = B3/S23\n"
                                     "24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$2o8bo3bob2o4b\n"
                                     "obo$10bo5bo7bo$11bo3bo$12b2o!\n");
  dir.write("work/patterns/ship.cells", "!Name: Lightweight spaceship\n.O..O\nO\nO...O\nOOOO\n");
  dir.write("work/patterns/puffer.lif", "#Life 1.06\n#D three cells\n100 -9\n101 -9\n102 -9\n");
  struct Case {
    const char* keys;
    const char* preview;
    const char* seeded;
    std::pair<int, int> first; // the top left live cell, row first
  } cases[] = {
      {"g", "║ Glider gun ", "   36", {96, 133}},
      {"p", "║ three cells ", "    3", {91, 227}},
      {"s", "║Name: Lightweight spaceship ", "    9", {98, 126}},
  };
  // The gun and the ship are centred: a 36 by 9 pattern starts at row 100 - 4 = 96, column 127 -
  // 18 = 109, and its first live cell is 24 further on, at 133. The puffer keeps its own
  // coordinates: 127 + 100 = 227 and 100 - 9 = 91.
  for (const Case& c : cases) {
    const ScriptRun preview = run_script(dir.path() / "work", TO_BROWSER + c.keys);
    EXPECT_TRUE(has(preview.text[14], c.preview)) << c.keys << ": " << preview.text[14];
    const ScriptRun r = run_script(dir.path() / "work", TO_BROWSER + c.keys + " ENTER IDLE:1");
    EXPECT_EQ(r.status, KEYS_EXHAUSTED) << c.keys;
    EXPECT_EQ(r.at(4, 34, 5), c.seeded) << c.keys;
    std::pair<int, int> first{-1, -1};
    // Scanning by rows finds the topmost live cell, and the leftmost in that row. Both loops stop
    // once it is set; with nothing lit, {-1, -1} remains and the comparison fails.
    for (int y = 1; y < 199 && first.first < 0; ++y)
      for (int x = 1; x < 254 && first.first < 0; ++x)
        if (r.pixel(x, y) == LIVE)
          first = {y, x};
    EXPECT_EQ(first, c.first) << c.keys;
  }
}

} // namespace
