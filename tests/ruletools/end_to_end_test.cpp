// The rule tools reached through the program's menus, run in process on the
// headless backend in a working directory of the test's own.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <utility>
#include <vector>

#include "app/main_program.h"
#include "engine/chromosome.h"
#include "platform/front/backend.h"
#include "platform/console.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/conway.h"
#include "tests/support/headless_run.h"
#include "tests/support/menu_keys.h"
#include "tests/support/temp_dir.h"
#include "table_model.h"

namespace {

class Program : public ::testing::Test {
protected:
  Program() {
    dir_.write("patterns/EMPTY.LIF", "#D no cells\n");
    dir_.write("rules/OFF", std::string(256, '\x02'));
  }
  // The next test starts as a fresh process would: no rule, no gene used.
  ~Program() override {
    chromosome_fill_off(0);
    chromosome_clear_used_genes(0);
  }

  int run(const std::string& keys) {
    InDirectory in(dir_.path());
    chromosome_reset_store();
    return run_headless(tessora_main, keys);
  }

  static std::string line(int row, int count) {
    std::string text;
    for (int column = 0; column < count; ++column) text.push_back(static_cast<char>(console_cell(row, column).ch));
    return text;
  }

  static bool frame_is(const std::array<uint8_t, FRAME_PICTURE_BYTES>& want) {
    // Text lines 1 and 20 hold the title and the prompt; compare the rest.
    for (int y = 0; y < FRAME_HEIGHT; ++y) {
      if (y < 8 || (y >= 152 && y < 160)) continue;
      for (int x = 0; x < FRAME_WIDTH; ++x)
        if (frame_bytes()[y * FRAME_WIDTH + x] != want[y * FRAME_WIDTH + x]) return false;
    }
    return true;
  }

  TempDir dir_;
};

constexpr int WAITING = HEADLESS_KEYS_EXHAUSTED;

uint8_t life_colour(int gene, bool highlife) {
  return highlife && std::popcount(static_cast<unsigned>(gene)) == 6 ? 3 : conway_colour(gene);
}

TEST_F(Program, HighLifeAtStartUpThenDisplayRule) {
  ASSERT_EQ(run(ABOUT + HIGHLIFE + DISPLAY_RULE), WAITING);
  EXPECT_EQ(console_mode(), VIDEO_MODE_GRAPHICS);
  EXPECT_EQ(line(0, 13), "Rule Display ");
  EXPECT_EQ(line(19, 24), "Press ENTER to continue ");
  EXPECT_TRUE(frame_is(table_model::picture([](int gene) { return life_colour(gene, true); })));
}

TEST_F(Program, ConwayUnderSpecifyRuleReplacesHighLife) {
  ASSERT_EQ(run(ABOUT + HIGHLIFE + SPECIFY_RULE + CONWAY + DISPLAY_RULE), WAITING);
  EXPECT_TRUE(frame_is(table_model::picture([](int gene) { return life_colour(gene, false); })));
  // Enter leaves the display for the main menu.
  ASSERT_EQ(run(ABOUT + HIGHLIFE + SPECIFY_RULE + CONWAY + DISPLAY_RULE + "ENTER"), WAITING);
  EXPECT_EQ(console_mode(), VIDEO_MODE_TEXT);
  EXPECT_EQ(line(2, 44).substr(23), "            Main Menu");
}

TEST_F(Program, CustomiseAtStartUpAndAgainUnderSpecifyRule) {
  // Position 1 (gene 1) to keep, then, editing the rule as it now is, on to
  // flip; position 2 (gene 2) to keep.
  ASSERT_EQ(run(ABOUT + CUSTOMISE + "RIGHT SPACE ENTER " + SPECIFY_RULE + CUSTOMISE + "RIGHT SPACE RIGHT SPACE ENTER " +
                DISPLAY_RULE),
            WAITING);
  EXPECT_EQ(chromosome_gene_behaviour(0, 1), BEHAVIOUR_FLIP);
  EXPECT_EQ(chromosome_gene_behaviour(0, 2), BEHAVIOUR_KEEP);
  EXPECT_TRUE(frame_is(table_model::picture([](int gene) {
    return gene == 1 ? uint8_t{3} : gene == 2 ? uint8_t{2} : uint8_t{1};
  })));
}

TEST_F(Program, UsedGenesBeforeAnySetupAndAfterAnEmptyRun) {
  const auto glyphs_only = table_model::picture([](int) { return uint8_t{0}; });
  ASSERT_EQ(run(ABOUT + CONWAY + DISPLAY_USED), WAITING);
  EXPECT_EQ(line(0, 19), "Used Genes Display ");
  EXPECT_TRUE(frame_is(glyphs_only));

  // Setup from the pattern file that has no cells, one more generation on
  // Escape, then Display Used Genes, now five entries down.
  ASSERT_EQ(run(ABOUT + CONWAY + "ENTER DOWN ENTER ENTER ESC " + "DOWN DOWN DOWN DOWN DOWN ENTER"), WAITING);
  EXPECT_EQ(line(0, 19), "Used Genes Display ");
  EXPECT_TRUE(frame_is(glyphs_only));
}

} // namespace
