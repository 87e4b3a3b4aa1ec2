// The idle rule over every screen that waits for a key: once a screen has
// drawn itself, it draws nothing while it waits, so every poll of its wait
// after the first is idle and a backend may sleep. The counts are of draws
// and polls, never of time. A running simulation is the opposite case: its
// polls are never idle, even when its picture does not change.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/main_program.h"
#include "engine/chromosome.h"
#include "platform/front/backend.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/frame.h"
#include "platform/headless/key_script.h"
#include "platform/keyboard.h"
#include "tests/support/headless_run.h"
#include "tests/support/menu_keys.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"

namespace {

// Feeds a key script as the headless runner does, one step each time the
// program finds the keyboard empty, and records what happens while the last
// step, an IDLE count, answers "no key".
class WaitRecorder : public Backend {
public:
  explicit WaitRecorder(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

  struct Wait {
    bool poll;     // a poll (else a blocking read's wait)
    bool idle;     // as the backends read the poll: nothing drawn since the previous one
    bool drew;     // the program drew or printed since the previous wait
  };
  std::vector<Wait> waits; // of the last step

  void poll(bool queue_empty) override {
    if (queue_empty)
      answer(true, !keyboard_drew_since_last_poll());
  }
  void wait_for_key() override { answer(false, false); }
  void finish(int) override {}

private:
  void answer(bool poll, bool idle) {
    if (idle_left_ > 0) {
      --idle_left_;
      if (next_ == steps_.size())
        record(poll, idle);
      return;
    }
    if (next_ == steps_.size())
      dos_exit(3);
    const ScriptStep& step = steps_[next_++];
    if (const Keystroke* key = std::get_if<Keystroke>(&step)) {
      keyboard_push(*key);
    } else {
      idle_left_ = std::get<ScriptIdle>(step).polls - 1;
      if (next_ == steps_.size())
        record(poll, idle);
    }
  }
  void record(bool poll, bool idle) {
    waits.push_back({poll, idle, !waits.empty() && display_version() != version_});
    version_ = display_version();
  }

  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
  uint32_t idle_left_ = 0;
  uint32_t version_ = 0;
};

struct Screen {
  const char* name;
  std::string keys;  // from start-up to the screen waiting for a key
  const char* shows; // a text of that screen
  bool configured = true; // false: no patterns directory
};

const std::vector<Screen> SCREENS = {
    {"about screen", "", "A two dimensional Cellular Automaton simulator"},
    {"rule menu at start-up", ABOUT, "Rule Specification Options"},
    {"main menu", START, "Main Menu"},
    {"rule menu", START + SPECIFY_RULE, "Rule Specification Options"},
    {"customisation editor", ABOUT + CUSTOMISE, "Rule Customisation"},
    {"rule chooser", ABOUT + LOAD_RULE, "LIFE"},
    {"refusal of rule text that holds no rule", ABOUT + LOAD_RULE + "B ENTER ", "Not a rule: rules/B0:1: B0 cannot be held"},
    {"rule display", START + DISPLAY_RULE, "Rule Display"},
    {"used genes display", START + DISPLAY_USED, "Used Genes Display"},
    {"save prompt", START + SAVE_RULE, "Enter filename for rule:"},
    {"about screen from the main menu", START + "UP UP ENTER ", "A two dimensional Cellular Automaton simulator"},
    {"starting-pattern menu", START + SETUP, "Pattern Specification Options"},
    {"pattern editor", START + SETUP + DRAW, "pattern."},
    {"browser, list pane", START + SETUP + LOAD_PATTERN, "GLIDER.LIF"},
    {"browser, preview pane", START + SETUP + LOAD_PATTERN + "RIGHT ", "A glider"},
    // Enter ends the editor; the run screen computes generation 0 at its
    // first poll and then waits, halted.
    {"halted run screen", START + SETUP + DRAW + "ENTER IDLE:1 ", "<- Halt"},
    {"halted run screen after a step", START + SETUP + DRAW + "ENTER IDLE:1 UP IDLE:1 ", "<- Halt"},
    {"configuration error screen", "", "Configuration Error", false},
};

bool screen_shows(const std::string& text) {
  for (int row = 0; row < CONSOLE_LINES; ++row)
    if (screen_line(row).find(text) != std::string::npos)
      return true;
  return false;
}

constexpr uint32_t WAIT_POLLS = 6;
constexpr std::size_t SETTLED = 2; // the waits a screen may still draw in

std::vector<WaitRecorder::Wait> waits_of(const Screen& screen, const std::string& wait) {
  TempDir dir;
  dir.write("rules/LIFE", std::string(256, '\x02'));
  dir.write("rules/B0", "B0/S\n");
  if (screen.configured)
    dir.write("patterns/GLIDER.LIF", "#D A glider\n#P 0 0\n.*.\n..*\n***\n");
  WaitRecorder backend(parse_keys(screen.keys + wait));
  InDirectory in(dir.path());
  chromosome_reset_store();
  EXPECT_EQ(platform_run(backend, tessora_main), 3) << screen.name;
  EXPECT_TRUE(screen_shows(screen.shows)) << screen.name << " does not show " << screen.shows;
  return backend.waits;
}

TEST(IdleRule, EveryScreenThatWaitsForAKeyDrawsNothingWhileItWaits) {
  for (const Screen& screen : SCREENS) {
    const auto waits = waits_of(screen, "IDLE:" + std::to_string(WAIT_POLLS));
    ASSERT_EQ(waits.size(), WAIT_POLLS) << screen.name;
    // A screen finishes drawing itself by the first poll of its wait loop
    // (the customisation editor shows the framed gene's behaviour after its
    // first read); from then on it draws nothing.
    for (std::size_t i = SETTLED; i < waits.size(); ++i) {
      EXPECT_FALSE(waits[i].drew) << screen.name << ", wait " << i;
      if (waits[i].poll) {
        EXPECT_TRUE(waits[i].idle) << screen.name << ", wait " << i;
      }
    }
  }
}

TEST(IdleRule, ARunningSimulationIsNeverIdle) {
  // A block is a still life: past generation 99,999 the counters show
  // asterisks and the picture no longer changes, and still every poll
  // follows a generation.
  const Screen run = {"running block", START + SETUP + DRAW + "SPACE RIGHT DOWN LEFT ENTER IDLE:2 RIGHT ", "-> Go"};
  const auto waits = waits_of(run, "IDLE:100100");
  ASSERT_EQ(waits.size(), 100100u);
  for (std::size_t i = 0; i < waits.size(); ++i) {
    ASSERT_TRUE(waits[i].poll) << i;
    ASSERT_FALSE(waits[i].idle) << "poll " << i;
  }
}

} // namespace
