// Whole runs of the program through tessora-script, each in a fixture
// directory of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/script_runner.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int KEYS_EXHAUSTED = 3;

// Past the about screen (Enter) and the rule menu at start-up
// (Enter: its first entry).
const std::string START = "ENTER ENTER ";
// Main menu entry 0, then the starting-pattern menu's first entry; the run
// loop's first poll finds no key, so generation 0 is computed and shown.
const std::string SETUP = "ENTER ENTER ENTER IDLE:1 ";

class Scenario : public ::testing::Test {
protected:
  Scenario() {
    dir_.write("work/patterns/GLIDER.LIF", "#P 0 0\n.*.\n..*\n***\n");
    dir_.write("work/rules/LIFE", std::string(256, '\x02'));
  }
  ScriptRun run(const std::string& keys) const { return run_script(work(), keys); }
  std::filesystem::path work() const { return dir_.path() / "work"; }

  TempDir dir_;
};

const char* const MENU_BEFORE_SETUP[] = {
    "Setup starting pattern    ", "Continue simulation       ", "Save Rule                 ",
    "Specify Rule              ", "Display Rule              ", "Display Used Genes        ",
    "Zoom in                   ", "About                     ", "Quit                      ",
};

TEST_F(Scenario, MainMenuBeforeTheFirstSetup) {
  const ScriptRun r = run(START);
  EXPECT_EQ(r.status, KEYS_EXHAUSTED);
  EXPECT_EQ(r.at(2, 23, 21), "            Main Menu");
  for (int i = 0; i < 9; ++i) EXPECT_EQ(r.at(4 + i, 27, 26), MENU_BEFORE_SETUP[i]) << i;
}

TEST_F(Scenario, ContinueCannotBeChosenBeforeTheFirstSetup) {
  // Down from the first entry passes over Continue to Save Rule.
  const ScriptRun r = run(START + "DOWN ENTER");
  EXPECT_EQ(r.status, KEYS_EXHAUSTED);
  EXPECT_EQ(r.at(19, 24, 25), "Enter filename for rule: ");
}

TEST_F(Scenario, GenerationZeroRightAfterSetup) {
  const ScriptRun r = run(START + SETUP);
  EXPECT_EQ(r.status, KEYS_EXHAUSTED);
  const std::pair<int, const char*> labels[] = {
      {6, "Use"},      {7, "arrow"},     {8, "keys"},      {9, "and"},     {10, "Escape"},
      {11, "key."},    {15, "-> Go"},    {16, "<- Halt"},  {17, "Up: Step"}, {18, "ESC Menu"},
      {22, "CA"},      {23, "Display"},  {24, "Screen"},
  };
  for (const auto& [row, text] : labels) EXPECT_EQ(r.text[row].substr(32), text) << row;
  EXPECT_EQ(r.at(0, 33, 7), "Time:- ");
  EXPECT_EQ(r.at(1, 34, 5), "    0");
  EXPECT_EQ(r.at(3, 33, 7), "Cells:-");
  // Enter at once in the pattern editor seeds no cell.
  EXPECT_EQ(r.at(4, 34, 5), "    0");
  // The normal view's red border.
  EXPECT_EQ(r.pixel(0, 0), 4u);
  EXPECT_EQ(r.pixel(254, 100), 4u);
  EXPECT_EQ(r.pixel(100, 199), 4u);
  EXPECT_EQ(r.pixel(100, 100), 0u);
}

TEST_F(Scenario, UpStepsOneGenerationAndWaitsAgain) {
  EXPECT_EQ(run(START + SETUP + "UP").at(1, 34, 5), "    1");
  EXPECT_EQ(run(START + SETUP + "UP IDLE:20 UP").at(1, 34, 5), "    2");
  // Right found at once after a generation, before the loop started to
  // wait, ends that wait without starting the run: one generation.
  EXPECT_EQ(run(START + SETUP + "RIGHT IDLE:5").at(1, 34, 5), "    1");
}

TEST_F(Scenario, RightRunsUntilLeftHalts) {
  // After generation 0 the loop finds no key and waits (IDLE:1); Right, read
  // while waiting, runs generation 1, the five idle polls five more, and
  // Left halts before the next one.
  const ScriptRun halted = run(START + SETUP + "IDLE:1 RIGHT IDLE:5 LEFT");
  EXPECT_EQ(halted.status, KEYS_EXHAUSTED);
  EXPECT_EQ(halted.at(1, 34, 5), "    6");
  // Keys other than Up, Right and Escape do not end the halt.
  EXPECT_EQ(run(START + SETUP + "IDLE:1 RIGHT IDLE:5 LEFT x DOWN IDLE:9").at(1, 34, 5), "    6");
  // Up from the halt steps one more.
  EXPECT_EQ(run(START + SETUP + "IDLE:1 RIGHT IDLE:5 LEFT UP").at(1, 34, 5), "    7");
}

TEST_F(Scenario, EscapeReturnsToTheMenuAfterOneMoreGeneration) {
  const ScriptRun menu = run(START + SETUP + "ESC");
  EXPECT_EQ(menu.at(4, 27, 26), "Setup new starting pattern");
  EXPECT_EQ(menu.at(5, 27, 26), "Continue simulation       ");
  for (int i = 2; i < 9; ++i) EXPECT_EQ(menu.at(4 + i, 27, 26), MENU_BEFORE_SETUP[i]) << i;

  // Continue waits before its first generation, with blank counters.
  const ScriptRun resumed = run(START + SETUP + "ESC DOWN ENTER");
  EXPECT_EQ(resumed.at(0, 33, 6), "Time:-");
  EXPECT_EQ(resumed.at(1, 33, 7), "       ");
  EXPECT_EQ(resumed.at(4, 33, 7), "       ");

  // Generation 0 at setup, 1 on the first Escape, 2 on the Escape right
  // after Continue; Up after the next Continue shows 3.
  const ScriptRun counted = run(START + SETUP + "ESC DOWN ENTER ESC DOWN ENTER UP");
  EXPECT_EQ(counted.at(1, 34, 5), "    3");
}

// Continue shows the grid as it was left, the cells that have lived in blue
// among the live ones, before any key moves it on; it redraws the live
// cells in 15 where a generation draws them in 31, both white.
TEST_F(Scenario, ContinueShowsTheGridAsItWasLeft) {
  const std::string glider = "ENTER DOWN ENTER ENTER IDLE:1 ";
  // The Escape runs generation 3 before the menu.
  const ScriptRun resumed = run(START + glider + "UP UP ESC DOWN ENTER");
  const ScriptRun shown = run(START + glider + "UP UP UP");
  ASSERT_EQ(shown.at(1, 34, 5), "    3");
  EXPECT_EQ(resumed.at(1, 33, 7), "       ");
  int live = 0, lived = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 256; ++x) {
      ASSERT_EQ(resumed.pixel(x, y), shown.pixel(x, y) == 31 ? 15u : shown.pixel(x, y)) << x << ", " << y;
      live += shown.pixel(x, y) == 31;
      lived += shown.pixel(x, y) == 1;
    }
  EXPECT_EQ(live, 5);
  EXPECT_GT(lived, 0);
}

TEST_F(Scenario, ZoomTogglesTheEntryAndDropsTheBorder) {
  const std::string zoom = "DOWN DOWN DOWN DOWN DOWN ENTER ";
  EXPECT_EQ(run(START + zoom).at(10, 27, 26), "Zoom out                  ");
  EXPECT_EQ(run(START + zoom + zoom).at(10, 27, 26), "Zoom in                   ");

  const ScriptRun zoomed = run(START + zoom + SETUP);
  EXPECT_EQ(zoomed.at(1, 34, 5), "    0");
  const std::string picture = zoomed.frame.substr(0, 64000);
  EXPECT_EQ(std::count(picture.begin(), picture.end(), '\x04'), 0);
}

TEST_F(Scenario, SaveRuleWritesTheRuleFile) {
  const ScriptRun r = run(START + "DOWN ENTER 'MYRULE' ENTER");
  EXPECT_EQ(r.status, KEYS_EXHAUSTED);
  EXPECT_EQ(r.at(4, 27, 26), MENU_BEFORE_SETUP[0]); // back at the menu
  // Conway's Life, chosen at start-up.
  const std::string rule = dir_.read("work/rules/MYRULE");
  ASSERT_EQ(rule.size(), 256u);
  EXPECT_EQ(rule[0], 2);
  EXPECT_EQ(rule[3], 3);
  EXPECT_EQ(rule[7], 1);
  EXPECT_EQ(rule[255], 2);
}

TEST_F(Scenario, SaveRuleRefusesANameLeavingTheRulesDirectory) {
  const ScriptRun r = run(START + "DOWN ENTER '../EVIL' ENTER x");
  EXPECT_EQ(r.status, KEYS_EXHAUSTED); // back at the menu, waiting
  EXPECT_EQ(r.at(4, 27, 26), MENU_BEFORE_SETUP[0]);
  EXPECT_EQ(r.at(19, 24, 25), "                         "); // the menu drawn afresh
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "work/EVIL"));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "EVIL"));
  EXPECT_EQ(dir_.names_in("work/rules"), std::vector<std::string>{"LIFE"});
}

TEST_F(Scenario, QuitEndsWithStatusZero) {
  EXPECT_EQ(run(START + "UP ENTER").status, 0);
  EXPECT_EQ(run(START + SETUP + "ESC UP ENTER").status, 0);
}

TEST(ConfigurationScenario, AnUnusableDirectoryShowsTheErrorAndEndsWithZero) {
  TempDir dir;
  dir.write("patterns/GLIDER.LIF", "#P 0 0\n***\n");
  const ScriptRun r = run_script(dir.path(), "ENTER");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.text[5], "                                   TESSORA - ERROR");
}

// The same sessions on each engine leave the same screens, frames included:
// a pattern file run long, zoomed, continued under a new rule, the used
// genes shown, and the pattern editor's strokes with cells drawn and
// withdrawn.
TEST_F(Scenario, BothEnginesLeaveTheSameScreens) {
  dir_.write("work/patterns/AAPENTO.LIF", "#P 0 0\n.**\n**.\n.*.\n");
  const std::string load_first_pattern = "ENTER DOWN ENTER ENTER IDLE:1 ";
  const std::string run_a_while = "IDLE:1 RIGHT IDLE:250 LEFT ";
  const std::string back_and_zoom = "ESC DOWN DOWN DOWN DOWN DOWN DOWN ENTER ";
  const std::string highlife = "DOWN DOWN DOWN ENTER DOWN ENTER ";
  const std::string resume = "DOWN ENTER IDLE:1 ";
  const std::string strokes = "ENTER ENTER SPACE RIGHT RIGHT DOWN LEFT SPACE UP SPACE RIGHT RIGHT RIGHT DOWN "
                              "SPACE DOWN DOWN LEFT ENTER IDLE:1 ";
  const std::string sessions[] = {
      START + load_first_pattern + run_a_while,
      START + load_first_pattern + run_a_while + back_and_zoom + resume + run_a_while,
      START + load_first_pattern + run_a_while + "ESC " + highlife + resume + "UP UP UP",
      START + load_first_pattern + run_a_while + "ESC DOWN DOWN DOWN DOWN DOWN ENTER",
      START + strokes + run_a_while + "ESC " + resume + "UP",
  };
  for (const std::string& keys : sessions) {
    const ScriptRun lists = run_script(work(), keys, {"--engine", "lists"});
    const ScriptRun bits = run_script(work(), keys, {"--engine", "bits"});
    EXPECT_EQ(lists.status, KEYS_EXHAUSTED) << keys;
    EXPECT_EQ(bits.status, lists.status) << keys;
    EXPECT_EQ(bits.text, lists.text) << keys;
    EXPECT_TRUE(bits.frame == lists.frame) << keys;
    EXPECT_NE(std::count(lists.frame.begin(), lists.frame.end(), '\x1f'), 0) << keys; // live cells shown
  }
  EXPECT_EQ(run_script(work(), sessions[0], {"--engine", "bits"}).at(1, 34, 5), "  251");
}

} // namespace
