#include "platform/front/backend.h"
#include "platform/dos.h"
#include "platform/headless/headless_backend.h"
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the test entries saw, one letter per keystroke and "." per empty poll
// (the poll that finds the script used up ends the program instead).
std::string seen;

void poll_forever() {
  for (;;) {
    if (keyboard_key_waiting())
      seen += static_cast<char>(keyboard_read().ch);
    else
      seen += '.';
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

TEST(HeadlessBackend, IdleCountsAreEmptyPollsAndTheEndIsStatus3) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"a b", "ab"},
      {"IDLE:3 a", "...a"},
      {"IDLE:0 a IDLE:0", "a"},
      {"IDLE:1 IDLE:2 x", "...x"},
      {"a IDLE:2 b", "a..b"},
  };
  for (const auto& [keys, expected] : cases) {
    EXPECT_EQ(run(keys, poll_forever), HEADLESS_KEYS_EXHAUSTED) << keys;
    EXPECT_EQ(seen, expected) << keys;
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
