#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/chromosome.h"
#include "platform/front/backend.h"
#include "platform/console.h"
#include "platform/headless/headless_backend.h"
#include "ruletools/rule_files.h"
#include "screen/console_ops.h"
#include "tests/support/headless_run.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int KEYS_EXHAUSTED = HEADLESS_KEYS_EXHAUSTED;
constexpr int16_t CHROMOSOME = 0;
constexpr uint8_t BLUE = 1;

// What the chooser returned in the last run, and whether it returned.
std::string chosen;
bool returned = false;

// As the rule menu leaves the screen: text mode, all blue,
// the whole screen as the window.
void blue_screen() {
  screen_set_mode(VIDEO_MODE_TEXT);
  screen_clear();
}

void choose() {
  blue_screen();
  chosen = rule_file_choose();
  returned = true;
}

void load() {
  blue_screen();
  rule_load_from_file(CHROMOSOME);
  returned = true;
}

class RuleChooser : public ::testing::Test {
protected:
  RuleChooser() : here_(dir_.path()) { dir_.make_dir("rules"); }

  int run(void (*entry)(), const std::string& keys) {
    chosen.clear();
    returned = false;
    return run_headless(entry, keys);
  }
  std::string choose_with(const std::string& keys) {
    EXPECT_EQ(run(choose, keys), 0) << keys;
    EXPECT_TRUE(returned);
    return chosen;
  }
  void rule(const std::string& name, char code) const { dir_.write("rules/" + name, std::string(256, code)); }

  TempDir dir_;
  InDirectory here_;
};

TEST_F(RuleChooser, ListsTheOrdinaryFilesSortedAtTheTopLeft) {
  for (const char* name : {"LIFE2", "HIGH", "DAYNIGHT"}) rule(name, 2);
  dir_.write("rules/SUBDIR/INSIDE", "x");
  rule(".SAVE.tmp", 2);

  EXPECT_EQ(choose_with("ENTER"), "DAYNIGHT");
  // The window asked for (column 40, line 10 to line 31) is refused: the
  // pane covers columns 1 to 18 and lines 1 to 22.
  EXPECT_EQ(console_cell(0, 0).ch, 0xC9);
  EXPECT_EQ(console_cell(0, 17).ch, 0xBB);
  EXPECT_EQ(console_cell(21, 0).ch, 0xC8);
  EXPECT_EQ(console_cell(21, 17).ch, 0xBC);
  EXPECT_EQ(console_cell(1, 17).ch, 0xFA);
  EXPECT_EQ(console_cell(0, 0).attr, 0x4F); // focused: white on red
  EXPECT_EQ(screen_text(1, 1, 16), "DAYNIGHT        ");
  EXPECT_EQ(screen_text(2, 1, 16), "HIGH            ");
  EXPECT_EQ(screen_text(3, 1, 16), "LIFE2           ");
  EXPECT_EQ(screen_text(4, 1, 16), std::string(16, ' '));
  EXPECT_EQ(console_cell(1, 1).attr, 0x4F);
  EXPECT_EQ(console_cell(2, 1).attr, 0x47);
  // Beside and below it the blue screen stays.
  EXPECT_EQ(console_cell(0, 18).attr >> 4, BLUE);
  EXPECT_EQ(console_cell(22, 0).attr >> 4, BLUE);
  EXPECT_EQ(console_cell(9, 39).attr >> 4, BLUE);

  EXPECT_EQ(choose_with("DOWN DOWN ENTER"), "LIFE2");
  EXPECT_EQ(choose_with("h ENTER"), "HIGH");
}

TEST_F(RuleChooser, OnlyEnterEndsIt) {
  for (const char* name : {"LIFE2", "HIGH", "DAYNIGHT"}) rule(name, 2);
  EXPECT_EQ(run(choose, "ESC"), KEYS_EXHAUSTED);
  EXPECT_FALSE(returned);
  EXPECT_EQ(choose_with("DOWN ESC LEFT RIGHT SPACE F1 ENTER"), "HIGH");
}

TEST_F(RuleChooser, OneFileIsChosenAtOnce) {
  rule("ONLY", 2);
  EXPECT_EQ(choose_with("ENTER"), "ONLY");
}

TEST_F(RuleChooser, MoreThanTwentyFilesScroll) {
  for (int i = 24; i >= 0; --i) rule("R" + std::string(i < 10 ? "0" : "") + std::to_string(i), 2);
  EXPECT_EQ(choose_with("PGDN PGDN ENTER"), "R24");
  EXPECT_EQ(screen_text(1, 1, 3), "R05");
  EXPECT_EQ(screen_text(20, 1, 3), "R24");
  EXPECT_EQ(console_cell(20, 17).ch, 0xFA);
  EXPECT_EQ(console_cell(21, 0).ch, 0xC8); // the box ends where it did

  EXPECT_EQ(choose_with("\"R17\" ENTER"), "R17");
  EXPECT_EQ(choose_with("PGDN DOWN ENTER"), "R20");
}

TEST_F(RuleChooser, LongAndNonUtf8NamesLoadTheirOwnFile) {
  const std::string long_name = "A" + std::string(199, 'x');
  const std::string not_utf8 = "B\xFF\xFE";
  const std::string utf8 = "C\xC3\xA9"; // C and e acute
  dir_.write("rules/" + long_name, std::string(256, BEHAVIOUR_ON));
  dir_.write("rules/" + not_utf8, std::string(256, BEHAVIOUR_KEEP));
  dir_.write("rules/" + utf8, std::string(256, BEHAVIOUR_FLIP));

  const struct {
    const char* keys;
    int16_t code;
  } cases[] = {{"ENTER", BEHAVIOUR_ON}, {"DOWN ENTER", BEHAVIOUR_KEEP}, {"DOWN DOWN ENTER", BEHAVIOUR_FLIP}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    chromosome_fill_off(CHROMOSOME);
    chromosome_mark_gene_used(CHROMOSOME, 5);
    ASSERT_EQ(run(load, c.keys), 0);
    for (int gene = 0; gene < 256; ++gene) ASSERT_EQ(chromosome_gene_behaviour(CHROMOSOME, gene), c.code) << gene;
    EXPECT_EQ(chromosome_gene_used(CHROMOSOME, 5), 1); // loading leaves the used genes
  }
  // Each shown as code page 437 can show it, the long one cut at the width.
  EXPECT_EQ(screen_text(1, 1, 16), long_name.substr(0, 16));
  EXPECT_EQ(console_cell(1, 17).ch, 0xBA);
  EXPECT_EQ(screen_text(2, 1, 16), "B??             ");
  EXPECT_EQ(screen_text(3, 1, 16), "C\x82              ");
  EXPECT_EQ(console_cell(2, 17).ch, 0xBA);
  EXPECT_EQ(console_cell(20, 17).ch, 0xFA); // the last of three: the mark at the bottom
}

TEST_F(RuleChooser, SortedByTheNamesOwnBytesNotByHowTheyAreShown) {
  // e acute (C3 A9) before u umlaut (C3 BC) before a byte FF; shown, they
  // are 0x82, 0x81 and '?', which would sort the other way round.
  for (const char* name : {"\xFF", "\xC3\xBC", "\xC3\xA9"}) rule(name, 2);
  EXPECT_EQ(choose_with("DOWN ENTER"), "\xC3\xBC");
  EXPECT_EQ(screen_text(1, 1, 1), "\x82");
  EXPECT_EQ(screen_text(2, 1, 1), "\x81");
  EXPECT_EQ(screen_text(3, 1, 1), "?");
}

// Small letters sort among the capitals, where the type-ahead looks for
// them (the order and the search themselves are the pattern browser's).
TEST_F(RuleChooser, TypeAheadReachesSmallLetterNames) {
  for (const char* name : {"LIFE", "puffer", "PULSAR", "highlife"}) rule(name, 2);
  EXPECT_EQ(choose_with("p u f ENTER"), "puffer");
  EXPECT_EQ(choose_with("h ENTER"), "highlife");
  EXPECT_EQ(screen_text(1, 1, 8), "highlife");
  EXPECT_EQ(screen_text(4, 1, 6), "PULSAR");
}

TEST_F(RuleChooser, NoRuleFileLeftIsAFileThatCannotBeOpened) {
  dir_.make_dir("rules/ONLY_A_DIRECTORY");
  EXPECT_EQ(run(choose, "ENTER"), 1);
  EXPECT_FALSE(returned);
  EXPECT_EQ(screen_line(0), "Error: Cannot Open Rule File");
}

} // namespace
