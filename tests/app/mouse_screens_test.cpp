// Every screen that reads the mouse, reached and worked by the mouse alone,
// against the same session made with keys: the whole program in process on
// the headless backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_program.h"
#include "engine/chromosome.h"
#include "platform/console.h"
#include "platform/frame.h"
#include "tests/support/headless_run.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"

namespace {

// The picture pixel at the middle of a text cell: 8 x 16 pixels in the text
// mode, 16 x 16 on the graphics screen.
std::string text_point(int row, int column, bool graphics = false) {
  const int width = graphics ? 16 : 8;
  return std::to_string(column * width + width / 2) + "," + std::to_string(row * 16 + 8);
}
std::string click_text(int row, int column, bool graphics = false) {
  return "CLICK:" + text_point(row, column, graphics) + " ";
}
// Menus put their entries from row 4, column 27.
std::string click_entry(int entry) { return click_text(4 + entry, 30); }
// Both file lists are boxes at the top left: names from row 1, column 1.
std::string name_point(int index) { return text_point(1 + index, 4); }

const std::string ABOUT = "CLICK:320,200 ";
const std::string RULE_MENU_KEYS = "ENTER ";

struct Outcome {
  int status;
  int mode;
  std::vector<std::string> lines;
  std::vector<uint8_t> attributes;
  std::vector<uint8_t> frame;
  bool operator==(const Outcome&) const = default;
};

class MouseScreens : public ::testing::Test {
protected:
  MouseScreens() : here_(dir_.path()) {
    dir_.write("rules/A", std::string(256, '\x01'));
    dir_.write("rules/B", std::string(256, '\x03'));
    dir_.write("patterns/BLINKER.LIF", "#D A blinker\n#P 0 0\n***\n");
    std::string glider = "#D A glider\n";
    for (int line = 1; line <= 12; ++line) glider += "#D line " + std::to_string(line) + "\n";
    dir_.write("patterns/GLIDER.LIF", glider + "#P 0 0\n.*.\n..*\n***\n");
  }

  Outcome run(const std::string& script) {
    chromosome_reset_store();
    Outcome outcome{run_headless(tessora_main, script), console_mode(), {}, {}, {}};
    for (int row = 0; row < CONSOLE_LINES; ++row) {
      outcome.lines.push_back(screen_line(row));
      for (int column = 0; column < console_columns(); ++column) outcome.attributes.push_back(console_cell(row, column).attr);
    }
    for (int offset = 0; offset < FRAME_WIDTH * FRAME_HEIGHT; ++offset)
      outcome.frame.push_back(frame_load(static_cast<uint16_t>(offset)));
    return outcome;
  }

  TempDir dir_;
  InDirectory here_;
};

struct Session {
  const char* what;
  std::string mouse, keys;
};

TEST_F(MouseScreens, ClicksWorkEachScreenAsItsKeysDo) {
  const std::string preview = text_point(18, 10);
  const std::string go = click_text(15, 33, true), halt = click_text(16, 33, true), step = click_text(17, 33, true),
                    menu = click_text(18, 33, true);
  // Past the about screen and Conway's Life, the main menu's first entry and
  // the starting-pattern menu's second: the pattern browser.
  const std::string BROWSER = ABOUT + click_entry(0) + click_entry(0) + click_entry(1);
  const std::string BROWSER_KEYS = "ENTER ENTER ENTER DOWN ENTER ";
  const Session sessions[] = {
      {"the about screen continues", ABOUT, "ENTER"},
      {"a rule menu entry", ABOUT + click_entry(1), "ENTER DOWN ENTER"},
      {"a disabled entry, beside an entry and the title do nothing",
       ABOUT + click_entry(0) + click_entry(1) + click_text(4, 60) + click_text(2, 30) + "RCLICK:220,72",
       "ENTER ENTER"},
      {"a main menu entry", ABOUT + click_entry(0) + click_entry(6), "ENTER ENTER UP UP UP ENTER"},
      {"the pattern editor", ABOUT + click_entry(0) + click_entry(0) + click_entry(0), "ENTER ENTER ENTER ENTER"},
      {"a rule file chosen by a double click",
       ABOUT + click_entry(3) + "DCLICK:" + name_point(1) + " " + click_entry(4),
       "ENTER DOWN DOWN DOWN ENTER DOWN ENTER DOWN DOWN DOWN ENTER"},
      {"a rule file chosen by clicking its name twice",
       ABOUT + click_entry(3) + "CLICK:" + name_point(1) + " CLICK:" + name_point(1) + " " + click_entry(4),
       "ENTER DOWN DOWN DOWN ENTER DOWN ENTER DOWN DOWN DOWN ENTER"},
      {"the wheel moves the highlight, a click on it loads",
       ABOUT + click_entry(3) + "WHEEL:-1@" + name_point(0) + " WHEEL:3@" + name_point(0) + " CLICK:" + name_point(1) +
           " " + click_entry(4),
       "ENTER DOWN DOWN DOWN ENTER DOWN ENTER DOWN DOWN DOWN ENTER"},
      {"a click highlights a name and shows its description", BROWSER + "CLICK:" + name_point(1), BROWSER_KEYS + "DOWN"},
      {"a pattern file chosen by a double click", BROWSER + "DCLICK:" + name_point(1), BROWSER_KEYS + "DOWN ENTER IDLE:1"},
      {"a click in the preview gives it the keyboard, the wheel scrolls it",
       BROWSER + "CLICK:" + preview + " WHEEL:4@" + preview, BROWSER_KEYS + "RIGHT DOWN DOWN DOWN DOWN"},
      {"a click in the list gives the keyboard back", BROWSER + "CLICK:" + preview + " CLICK:" + name_point(1),
       BROWSER_KEYS + "RIGHT LEFT"},
      // Block 2's centre is frame pixel (24, 20); (9, 20) lies between
      // blocks 0 and 1.
      // The keys' last Space is shown at the next poll, which the click's
      // release makes.
      {"a gene block framed and stepped", ABOUT + click_entry(2) + "CLICK:49,41 CLICK:18,41 CLICK:49,41",
       "ENTER DOWN DOWN ENTER RIGHT RIGHT SPACE SPACE IDLE:1"},
      {"the run screen's Step", BROWSER + "DCLICK:" + name_point(1) + " " + step + step,
       BROWSER_KEYS + "DOWN ENTER IDLE:1 UP IDLE:1 UP"},
      // The release after a click is one more poll, in which a running
      // automaton computes a generation.
      {"the run screen's Go and Halt", BROWSER + "DCLICK:" + name_point(1) + " " + go + "IDLE:3 " + halt,
       BROWSER_KEYS + "DOWN ENTER IDLE:1 RIGHT IDLE:4 LEFT"},
      {"the run screen's Menu", BROWSER + "DCLICK:" + name_point(1) + " " + menu, BROWSER_KEYS + "DOWN ENTER IDLE:1 ESC"},
  };
  for (const Session& session : sessions) {
    SCOPED_TRACE(session.what);
    const Outcome by_mouse = run(session.mouse);
    const Outcome by_keys = run(session.keys);
    EXPECT_EQ(by_mouse.status, by_keys.status);
    EXPECT_EQ(by_mouse.mode, by_keys.mode);
    EXPECT_EQ(by_mouse.lines, by_keys.lines);
    EXPECT_TRUE(by_mouse.attributes == by_keys.attributes);
    EXPECT_TRUE(by_mouse.frame == by_keys.frame);
  }
}

// The click that chooses an entry, and the second press of a double click
// on it, do not act on the screen that follows.
TEST_F(MouseScreens, ADoubleClickChoosesOnlyOnce) {
  const Outcome doubled = run(ABOUT + "DCLICK:" + text_point(4, 30) + " DCLICK:" + text_point(4, 30));
  const Outcome keys = run("ENTER ENTER ENTER");
  EXPECT_EQ(doubled.lines, keys.lines);
  EXPECT_NE(doubled.lines[2].find("Pattern Specification Options"), std::string::npos);
}

} // namespace
