#include "platform/front/backend.h"
#include "platform/dos.h"
#include "platform/frame.h"
#include "platform/headless/headless_backend.h"
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the test entries saw, one letter per keystroke and "." per empty poll
// (the poll that finds the script used up and the program settled ends the
// program instead).
std::string seen;

void poll_forever() {
  for (;;) {
    if (keyboard_key_waiting())
      seen += static_cast<char>(keyboard_read().ch);
    else
      seen += '.';
  }
}

// A running automaton: it draws before every poll, so no poll is idle.
void draw_and_poll_forever() {
  for (;;) {
    display_touch();
    if (keyboard_key_waiting())
      seen += static_cast<char>(keyboard_read().ch);
    else
      seen += '.';
  }
}

// A screen that draws once after each key, at its next poll, then waits.
void draw_after_each_key() {
  bool answered = true;
  for (;;) {
    if (!answered) {
      display_touch();
      answered = true;
    }
    if (keyboard_key_waiting()) {
      seen += static_cast<char>(keyboard_read().ch);
      answered = false;
    } else {
      seen += '.';
    }
  }
}

void read_forever() {
  for (;;)
    seen += static_cast<char>(keyboard_read().ch);
}

void poll_then_quit() {
  while (!keyboard_key_waiting())
    seen += '.';
  seen += static_cast<char>(keyboard_read().ch);
  dos_exit(0);
}

void return_at_once() {}

std::vector<ScriptStep> script(const char* text) {
  std::vector<ScriptStep> steps;
  EXPECT_FALSE(key_script_parse(text, KeyScriptComments::NONE, steps));
  return steps;
}

int run(const char* text, void (*entry)()) {
  seen.clear();
  HeadlessBackend backend(script(text), DumpPaths{});
  return platform_run(backend, entry);
}

// After the last key the program may finish what it began: polls that
// follow a drawing (the very first poll counts as one), up to
// SCRIPT_SETTLE_POLLS since that key (IDLE polls counted).
TEST(HeadlessBackend, IdleCountsAreEmptyPollsAndTheEndIsStatus3) {
  static_assert(SCRIPT_SETTLE_POLLS == 2);
  const struct {
    const char* keys;
    void (*entry)();
    const char* seen;
  } cases[] = {
      {"", poll_forever, "."},
      {"a b", poll_forever, "ab"},
      {"IDLE:3 a", poll_forever, "...a"},
      {"IDLE:0 a IDLE:0", poll_forever, "a"},
      {"IDLE:1 IDLE:2 x", poll_forever, "...x"},
      {"a IDLE:2 b", poll_forever, "a..b"},
      {"a IDLE:2 b", draw_after_each_key, "a..b."},
      {"a", draw_and_poll_forever, "a.."},
      {"a IDLE:1", draw_and_poll_forever, "a.."},
      {"a IDLE:5", draw_and_poll_forever, "a....."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.keys, c.entry), HEADLESS_KEYS_EXHAUSTED) << c.keys;
    EXPECT_EQ(seen, c.seen) << c.keys;
  }
}

TEST(HeadlessBackend, KeysWaitInTheQueueUntilRead) {
  // A polled key stays queued; only an empty queue takes the next step.
  seen.clear();
  HeadlessBackend backend(script("p q"), DumpPaths{});
  struct Entry {
    static void run() {
      for (int i = 0; i < 3; ++i)
        seen += keyboard_key_waiting() ? std::to_string(keyboard_queued()) : "-";
      seen += static_cast<char>(keyboard_read().ch);
      seen += static_cast<char>(keyboard_read().ch);
      dos_exit(5);
    }
  };
  EXPECT_EQ(platform_run(backend, Entry::run), 5);
  EXPECT_EQ(seen, "111pq");
}

TEST(HeadlessBackend, BlockingReadsTakeStepsAsPollsDo) {
  EXPECT_EQ(run("IDLE:4 r ENTER", read_forever), HEADLESS_KEYS_EXHAUSTED);
  EXPECT_EQ(seen, "r\r");
}

TEST(HeadlessBackend, TheProgramsOwnEndGivesItsStatus) {
  EXPECT_EQ(run("IDLE:2 q z", poll_then_quit), 0);
  EXPECT_EQ(seen, "..q");
  EXPECT_EQ(run("", return_at_once), 0);
}

} // namespace
