// The start-up screens, the save prompt and the run loop, run in process on
// the headless backend.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/main_program.h"
#include "app/run_screen.h"
#include "app/save_rule.h"
#include "engine/chromosome.h"
#include "engine/generation.h"
#include "engine/grid.h"
#include "engine/lists.h"
#include "platform/front/backend.h"
#include "platform/console.h"
#include "platform/display/cp437.h"
#include "platform/frame.h"
#include "platform/headless/headless_backend.h"
#include "ruletools/rule_files.h"
#include "screen/console_ops.h"
#include "screen/view.h"
#include "tests/support/conway.h"
#include "tests/support/headless_run.h"
#include "tests/support/screen_text.h"
#include "tests/support/permissions_apply.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int KEYS_EXHAUSTED = 3;
constexpr uint8_t WHITE_ON_BLUE = 0x1F;
constexpr uint8_t WHITE_ON_RED = 0x4F;

int run(void (*entry)(), const std::string& keys) { return run_headless(entry, keys); }

// The screen is cleared to blue and its text written white on blue.
bool white_on_blue_screen() {
  for (int row = 0; row < CONSOLE_LINES; ++row) {
    const size_t text_end = screen_line(row).size();
    for (int column = 0; column < CONSOLE_TEXT_COLUMNS; ++column) {
      const uint8_t attr = console_cell(row, column).attr;
      if (attr >> 4 != 1) return false;
      if (column >= 1 && static_cast<size_t>(column) < text_end && attr != WHITE_ON_BLUE) return false;
    }
  }
  return true;
}

struct UnusableDirectory {
  const char* what;
  std::vector<std::string> files; // a name ending in "/" is a directory
};

TEST(ConfigurationError, ShownForEveryUnusableDataDirectory) {
  const UnusableDirectory cases[] = {
      {"neither directory", {}},
      {"no patterns directory", {"rules/LIFE"}},
      {"empty patterns directory", {"patterns/", "rules/LIFE"}},
      {"patterns holds only a subdirectory", {"patterns/SUB/", "rules/LIFE"}},
      {"patterns holds only hidden files", {"patterns/.GLIDER.LIF", "rules/LIFE"}},
      {"no rules directory", {"patterns/GLIDER.LIF"}},
      {"empty rules directory", {"patterns/GLIDER.LIF", "rules/"}},
      {"rules holds only a subdirectory and a hidden file", {"patterns/GLIDER.LIF", "rules/OLD/", "rules/.tmp"}},
  };
  for (const UnusableDirectory& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    for (const std::string& file : c.files) {
      if (file.back() == '/') {
        dir.make_dir(file);
      } else {
        dir.write(file, "x\n");
      }
    }
    InDirectory here(dir.path());
    // Other keys leave it waiting; Enter ends the program with status 0.
    EXPECT_EQ(run(tessora_main, "x SPACE"), KEYS_EXHAUSTED);
    EXPECT_EQ(run(tessora_main, "x ENTER"), 0);
    EXPECT_EQ(screen_line(5), "                                   TESSORA - ERROR");
    EXPECT_EQ(screen_line(8), " Configuration Error: The rules directory or the patterns directory does");
    EXPECT_EQ(screen_line(9), " not exist, or one of these directories contains no files.");
    EXPECT_EQ(screen_line(10), " Check that the directory containing TESSORA.EXE has subdirectories called");
    EXPECT_EQ(screen_line(11), " 'rules' and 'patterns', and ensure that each of these directories");
    EXPECT_EQ(screen_line(12), " contains at least one file.");
    EXPECT_EQ(screen_line(13), " Then run TESSORA.EXE with the directory containing this executable");
    EXPECT_EQ(screen_line(14), " as the working directory. Eg from the DOS prompt, change directory to");
    EXPECT_EQ(screen_line(15), " the directory containing TESSORA, and then type TESSORA.");
    EXPECT_EQ(screen_line(18), " Press ENTER to continue");
    for (int row : {0, 1, 2, 3, 4, 6, 7, 16, 17, 19, 20, 21, 22, 23, 24}) EXPECT_EQ(screen_line(row), "") << row;
    EXPECT_TRUE(white_on_blue_screen());
  }
}

TEST(AboutScreen, FollowsAPassingDirectoryCheck) {
  TempDir dir;
  dir.write("patterns/GLIDER.LIF", "#P 0 0\n***\n");
  dir.write("rules/LIFE", std::string(256, '\x02'));
  InDirectory here(dir.path());
  // The keys run out while the about screen waits for Enter.
  EXPECT_EQ(run(tessora_main, "x UP"), KEYS_EXHAUSTED);
  EXPECT_EQ(screen_line(5), "                                  TESSORA");
  EXPECT_EQ(screen_line(8), " A two dimensional Cellular Automaton simulator with fully configurable rules");
  EXPECT_EQ(screen_line(11), "                                 Version 1.1");
  EXPECT_EQ(screen_line(12), "                                January 1997");
  EXPECT_EQ(screen_line(19), "                           Press ENTER to continue");
  for (int row : {0, 4, 6, 7, 9, 10, 13, 18, 20, 24}) EXPECT_EQ(screen_line(row), "") << row;
  EXPECT_TRUE(white_on_blue_screen());
}

// The save prompt as the main menu leaves the screen: text mode, red
// background in force.
void save_from_menu() {
  screen_set_mode(3);
  screen_clear();
  console_background(4);
  user_if_save_rule(0);
}

void choose_rule() {
  screen_set_mode(3);
  screen_clear();
  rule_file_choose();
}

class SavePrompt : public ::testing::Test {
protected:
  SavePrompt() : here_(dir_.path()) { dir_.write("rules/LIFE", std::string(256, '\x01')); }

  TempDir dir_;
  InDirectory here_;
};

TEST_F(SavePrompt, AsksInWhiteOnTheMenusRedAndSaves) {
  ASSERT_EQ(run(save_from_menu, "'NEW.RUL' ENTER"), 0);
  EXPECT_EQ(screen_text(19, 24, 25), "Enter filename for rule: ");
  EXPECT_EQ(console_cell(19, 24).attr, WHITE_ON_RED);
  EXPECT_EQ(dir_.read("rules/NEW.RUL").size(), 256u);
  EXPECT_EQ(screen_line(20), "");
}

TEST_F(SavePrompt, ANameIsCutAtTwelveCharacters) {
  ASSERT_EQ(run(save_from_menu, "'ABCDEFGHIJKLMNOP' ENTER"), 0);
  EXPECT_EQ(dir_.read("rules/ABCDEFGHIJKL").size(), 256u);
}

TEST_F(SavePrompt, RefusesNamesThatCouldLeaveTheRulesDirectory) {
  const std::filesystem::path outside = dir_.path().parent_path();
  for (const char* name : {"../EVIL", "a/b", ".hidden", "..", ".", "/EVIL2", "rules/LIFE"}) {
    SCOPED_TRACE(name);
    const auto before = std::filesystem::last_write_time(dir_.path() / "rules/LIFE");
    // The refusal waits for a key: without one the keys run out.
    EXPECT_EQ(run(save_from_menu, std::string("'") + name + "' ENTER"), KEYS_EXHAUSTED);
    EXPECT_EQ(screen_text(20, 24, 41), "Not saved: no \"/\" or leading \".\" allowed.");
    EXPECT_EQ(console_cell(20, 24).attr, WHITE_ON_RED);

    EXPECT_EQ(run(save_from_menu, std::string("'") + name + "' ENTER x"), 0);
    EXPECT_EQ(dir_.names_in("rules"), std::vector<std::string>{"LIFE"});
    EXPECT_EQ(dir_.read("rules/LIFE"), std::string(256, '\x01'));
    EXPECT_EQ(std::filesystem::last_write_time(dir_.path() / "rules/LIFE"), before);
    EXPECT_FALSE(std::filesystem::exists(outside / "EVIL"));
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "EVIL"));
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "rules/a"));
  }
}

// A rule file the user cannot write is not replaced behind their back: the
// refusal line, and back to the menu with the file as it was.
TEST_F(SavePrompt, RefusesToReplaceARuleFileTheUserCannotWrite) {
  PermissionsApply as_a_user;
  if (!as_a_user.ok())
    GTEST_SKIP() << "running as root, and root's right to write every file could not be laid down";
  ASSERT_EQ(chmod((dir_.path() / "rules/LIFE").c_str(), 0444), 0);
  EXPECT_EQ(run(save_from_menu, "'LIFE' ENTER"), KEYS_EXHAUSTED);
  EXPECT_EQ(screen_text(20, 24, 47), "Not saved: rules/LIFE is read-only. Press a key");
  EXPECT_EQ(console_cell(20, 24).attr, WHITE_ON_RED);
  EXPECT_EQ(run(save_from_menu, "'LIFE' ENTER x"), 0);
  EXPECT_EQ(dir_.read("rules/LIFE"), std::string(256, '\x01'));
  EXPECT_EQ(dir_.names_in("rules"), std::vector<std::string>{"LIFE"});
}

// What is typed in code page 437 is named in UTF-8 on disk, and the rule
// chooser shows it as typed; twelve characters are twelve, however many
// bytes they take.
TEST_F(SavePrompt, ATypedNameIsAUtf8FileNameShownAsTyped) {
  ASSERT_EQ(run(save_from_menu, "'café-Ωµ±ÄÖÜßé' ENTER"), 0);
  EXPECT_EQ(dir_.read("rules/café-Ωµ±ÄÖÜß").size(), 256u);
  ASSERT_EQ(run(choose_rule, ""), KEYS_EXHAUSTED);
  // Before LIFE: small letters sort among the capitals.
  EXPECT_EQ(screen_text(1, 1, 12), cp437_from_host_text("café-Ωµ±ÄÖÜß"));
  EXPECT_EQ(screen_text(2, 1, 12), "LIFE        ");
}

// A blinker seeded with one cell listed twice, run under Conway's Life.
constexpr int16_t BLINKER_ROW = 100;
void run_blinker() {
  set_life(0);
  view_select_normal();
  generation_begin_seeding(0);
  for (int16_t col : {126, 127, 128, 127}) grid_schedule_update(BLINKER_ROW, col, CELL_NEXT);
  list_set_list_end(UPDATE_LIST);
  run_screen_new_pattern(4);
  run_screen_halt();
  screen_enter_graphics();
  run_screen(0);
}

TEST(RunLoop, GenerationZeroShowsTheSeededCountThenTheLiveCells) {
  EXPECT_EQ(run(run_blinker, "IDLE:1"), KEYS_EXHAUSTED);
  EXPECT_EQ(screen_text(1, 34, 5), "    0");
  EXPECT_EQ(screen_text(4, 34, 5), "    4"); // as seeded, the repeat included
  EXPECT_EQ(frame_load(BLINKER_ROW * 320 + 126), 31);
  EXPECT_EQ(frame_load(BLINKER_ROW * 320 + 128), 31);

  EXPECT_EQ(run(run_blinker, "IDLE:1 UP"), KEYS_EXHAUSTED);
  EXPECT_EQ(screen_text(1, 34, 5), "    1");
  EXPECT_EQ(screen_text(4, 34, 5), "    3");
  EXPECT_EQ(frame_load((BLINKER_ROW - 1) * 320 + 127), 31);
  EXPECT_EQ(frame_load(BLINKER_ROW * 320 + 126), 1); // died: blue

  // Generation 0, a wait ended by Right, three generations while running
  // and Escape: it still computes one more, generation 5.
  EXPECT_EQ(run(run_blinker, "IDLE:2 RIGHT IDLE:3 ESC"), 0);
  EXPECT_EQ(run_screen_generation(), 6);
  EXPECT_EQ(screen_text(1, 34, 5), "    5");
  EXPECT_EQ(screen_text(4, 34, 5), "    3");
}

} // namespace
