// A rule saved under a name and loaded again from the list, through the
// whole program on the headless runner.
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "ruletools/hensel_letters.h"
#include "tests/support/script_runner.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int KEYS_EXHAUSTED = 3;
constexpr char ON = 1, OFF = 2, KEEP = 3, FLIP = 4;
// The gene of six live neighbours: off in Conway's Life; in HighLife a cell
// is born there and dies there, so it flips.
constexpr int SIX_NEIGHBOURS = 0x3F;

// Past the about screen, and Conway's Life at start-up.
const std::string START = "ENTER ENTER ";
// From the main menu's first entry (Down passes over Continue, which cannot
// be chosen before the first setup).
std::string save_as(const std::string& name) { return "DOWN ENTER '" + name + "' ENTER "; }
const std::string SPECIFY = "DOWN DOWN ENTER ";
const std::string HIGHLIFE = SPECIFY + "DOWN ENTER ";
const std::string LOAD = SPECIFY + "DOWN DOWN DOWN ENTER ";

class RuleFileScenario : public ::testing::Test {
protected:
  RuleFileScenario() {
    dir_.write("work/patterns/GLIDER.LIF", "#P 0 0\n.*.\n..*\n***\n");
    dir_.write("work/rules/LIFE", std::string(256, OFF));
  }
  std::filesystem::path work() const { return dir_.path() / "work"; }
  std::string rule(const std::string& name) const { return dir_.read("work/rules/" + name); }

  TempDir dir_;
};

TEST_F(RuleFileScenario, ARuleSavedUnderANameIsLoadedFromTheList) {
  const ScriptRun r = run_script(work(), START + save_as("MYRULE") + HIGHLIFE + save_as("HL") + LOAD + "M ENTER " +
                                             save_as("COPY"));
  ASSERT_EQ(r.status, KEYS_EXHAUSTED);
  const std::string conway = rule("MYRULE");
  ASSERT_EQ(conway.size(), 256u);
  EXPECT_EQ(conway[SIX_NEIGHBOURS], OFF);
  EXPECT_EQ(rule("HL")[SIX_NEIGHBOURS], FLIP); // HighLife was in force before the load
  EXPECT_EQ(rule("COPY"), conway);
}

TEST_F(RuleFileScenario, TheListStandsAtTheTopLeftBesideTheMenu) {
  const ScriptRun r = run_script(work(), START + save_as("MYRULE") + LOAD + "DOWN");
  ASSERT_EQ(r.status, KEYS_EXHAUSTED);
  EXPECT_EQ(r.text[0].rfind("\u2554\u2550", 0), 0u) << r.text[0];
  EXPECT_EQ(r.text[1].rfind("\u2551LIFE            \u2551", 0), 0u) << r.text[1];
  EXPECT_EQ(r.text[2].rfind("\u2551MYRULE          \u2551", 0), 0u) << r.text[2];
  // The menu's title, from column 24 on, is still there.
  EXPECT_NE(r.text[2].find("Rule Specification Options"), std::string::npos) << r.text[2];
}

TEST_F(RuleFileScenario, ARuleWrittenAsTextIsListedAndLoaded) {
  // echo B2-a/S12 > rules/MINE
  dir_.write("work/rules/MINE", "B2-a/S12\n");
  const ScriptRun r = run_script(work(), START + LOAD + "M ENTER " + save_as("SAVED"));
  ASSERT_EQ(r.status, KEYS_EXHAUSTED);
  const std::string saved = rule("SAVED");
  ASSERT_EQ(saved.size(), 256u);
  const NeighbourhoodSet touching = hensel_arrangements(2, 'a');
  for (int gene = 0; gene < 256; ++gene) {
    const int n = std::popcount(static_cast<unsigned>(gene));
    const char expected = n == 1 || (n == 2 && touching[static_cast<std::size_t>(gene)]) ? KEEP : n == 2 ? ON : OFF;
    EXPECT_EQ(saved[static_cast<std::size_t>(gene)], expected) << gene;
  }
}

TEST_F(RuleFileScenario, RuleTextThatCannotBeHeldIsRefusedAndTheRuleStays) {
  dir_.write("work/rules/B0", "B0/S\n");
  const ScriptRun r = run_script(work(), START + HIGHLIFE + LOAD + "B ENTER");
  ASSERT_EQ(r.status, KEYS_EXHAUSTED);
  // Beside the list, which stays on the screen, at column 24.
  EXPECT_EQ(r.text[20], "\u2551                \u2551      Not a rule: rules/B0:1: B0 cannot be held. Press a key");
  const ScriptRun after = run_script(work(), START + HIGHLIFE + LOAD + "B ENTER X " + save_as("KEPT"));
  ASSERT_EQ(after.status, KEYS_EXHAUSTED);
  EXPECT_EQ(rule("KEPT")[SIX_NEIGHBOURS], FLIP); // HighLife is still in force
}

} // namespace

namespace {

// At start-up no rule has been chosen yet: a refused file goes back to the
// rule menu, and the main menu is reached only with a rule the user chose.
TEST_F(RuleFileScenario, ARefusalBeforeAnyRuleWasChosenGoesBackToTheRuleMenu) {
  dir_.write("work/rules/B0", "B0/S8\n");
  const std::string refused = "ENTER DOWN DOWN DOWN ENTER B ENTER X ";
  const ScriptRun menu = run_script(work(), refused);
  ASSERT_EQ(menu.status, KEYS_EXHAUSTED);
  EXPECT_NE(menu.text[2].find("   Rule Specification Options"), std::string::npos) << menu.text[2];
  const ScriptRun chosen = run_script(work(), refused + "DOWN ENTER " + save_as("CHOSEN"));
  ASSERT_EQ(chosen.status, KEYS_EXHAUSTED);
  EXPECT_EQ(rule("CHOSEN")[SIX_NEIGHBOURS], FLIP); // HighLife, chosen after the refusal
}

} // namespace
