/*
 * Plays typed keys into the console and checks three things: how dos_read_word cuts typed lines
 * into words, what the typing leaves on the screen, and which status a program ends with. The word
 * tests queue keys with script() and then read; when the keys run out, a read ends in ProgramExit
 * with status 3, which several tests use as their end of input. The last tests give platform_run a
 * backend of their own and check what it passes on and leaves behind.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/platform_test.h"

namespace {

using ReadWordTest = PlatformTest;

std::vector<Keystroke> operator+(std::vector<Keystroke> a, const std::vector<Keystroke>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(ReadWordTest, WordsComeOutOfLinesOneAtATime) {
  struct Case {
    const char* name;
    std::vector<Keystroke> keys;
    int max_chars;
    std::vector<std::string> words; // after them the input is used up
  };
  // What exceeds max_chars stays for the next read: of 16 letters at a limit of 12, the first word
  // takes 12 and the second "mnop". The escape literal is split before its "b" because a hex
  // escape would otherwise swallow that letter as another digit.
  const Case cases[] = {
      {"blank and empty lines skipped", typed("  \r\r \t y es\r"), 1, {"y", "e", "s"}},
      {"long word cut and continued", typed("abcdefghijklmnop  q\r"), 12,
       {"abcdefghijkl", "mnop", "q"}},
      {"exactly twelve", typed("rulename1234\rnext\r"), 12, {"rulename1234", "next"}},
      {"backspace edits the line", typed("abx\bc\r"), 12, {"abc"}},
      {"backspace on an empty line does nothing", typed("\b\bq\b\bw\r"), 12, {"w"}},
      {"extended and control keys ignored", typed("a") + std::vector{EXTENDED_UP} + typed("\x1b" "b\r"),
       12, {"ab"}},
      {"tab separates words", typed("x\ty\r"), 12, {"x", "y"}},
      {"bytes above 127 are characters", typed("\x81\xe9\r"), 12, {"\x81\xe9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform_reset();
    script(c.keys);
    for (const std::string& word : c.words) {
      char buffer[13];
      // The filler makes a word that is not ended right after its last character compare unequal.
      std::memset(buffer, '#', sizeof buffer);
      dos_read_word(buffer, c.max_chars);
      EXPECT_EQ(std::string(buffer), word);
    }
    char rest[13];
    // One read more than the listed words must find the keys used up, so a surplus word fails the
    // case too.
    try {
      dos_read_word(rest, c.max_chars);
      ADD_FAILURE() << "read another word: " << rest;
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.status, 3);
    }
  }
}

TEST_F(ReadWordTest, TypedLineIsEchoedAtTheCursorWithItsEdits) {
  console_background(1);
  console_clear();
  // console_goto counts column and row from 1, the checks below from 0. The whole line is echoed
  // although only one letter is asked for, and Return moves the cursor to the start of the next
  // row. Attribute 0x17 is background 1 over colour 7.
  console_goto(5, 3);
  script(typed("ab\bx yz\r"));
  char buffer[2];
  dos_read_word(buffer, 1);
  EXPECT_STREQ(buffer, "a");
  EXPECT_EQ(screen_text(2, 4, 6), "ax yz ");
  EXPECT_EQ(console_cell(2, 4).attr, 0x17);
  EXPECT_EQ(console_cursor_row(), 3);
  EXPECT_EQ(console_cursor_column(), 0);
}

TEST_F(ReadWordTest, LineHoldsAtMostADosBufferOfCharacters) {
  script(typed(std::string(200, 'k') + "\r"));
  int total = 0;
  try {
    // Ten words of 12 and one of 7 make 127; the next read runs out of keys and leaves the loop.
    // On 80 columns the echo fills row 0 and 47 cells of row 1, so column 46 holds the last "k"
    // and the refused keys leave no trace.
    for (;;) {
      char buffer[13];
      dos_read_word(buffer, 12);
      total += static_cast<int>(std::strlen(buffer));
    }
  } catch (const ProgramExit&) {
  }
  EXPECT_EQ(total, 127);
  EXPECT_EQ(screen_text(1, 46, 2), "k ");
}

TEST_F(ReadWordTest, ResetForgetsThePendingLine) {
  script(typed("one two\rthree\r"));
  char buffer[13];
  dos_read_word(buffer, 12);
  // Drops "two", which was already taken in with the first line, but not the keys still in the
  // script.
  dos_reset_input();
  dos_read_word(buffer, 12);
  EXPECT_STREQ(buffer, "three");
}

// A fatal failure prints its message and ends with status 1; after an
// answer, only once a word was typed (a script without one runs out first).
TEST_F(ReadWordTest, AFatalFailureEndsWithStatusOneAtOnceOrAfterAnAnswer) {
  for (const bool answer : {false, true}) {
    for (const char* keys : {"", "x\r"}) {
      SCOPED_TRACE(std::string(answer ? "after an answer, " : "at once, ") + (*keys ? "a word typed" : "nothing typed"));
      platform_reset();
      // The run that fails at once leaves "x\r" unread; without this, the next case, meant to have
      // no answer, would find one and end with 1 instead of 3.
      backend.script.clear();
      script(typed(keys));
      int status = -1;
      try {
        if (answer)
          dos_fatal_after_answer("Error %d\nPress return", 5);
        else
          dos_fatal("Error %d", 5);
      } catch (const ProgramExit& exit) {
        status = exit.status;
      }
      EXPECT_EQ(status, answer && !*keys ? 3 : 1);
      EXPECT_EQ(screen_text(0, 0, 7), "Error 5");
      // The answer is echoed after the prompt.
      EXPECT_EQ(screen_text(1, 0, 13), answer ? (*keys ? "Press returnx" : "Press return ") : std::string(13, ' '));
      EXPECT_EQ(backend.script.size(), answer ? 0u : std::strlen(keys));
    }
  }
}

void exits_with_seven() { dos_exit(7); }
void returns() { console_print("done"); }
void waits_for_a_key() { console_getch(); }

TEST(PlatformRunTest, StatusOfTheEntryReachesTheBackendAndTheCaller) {
  struct Case {
    void (*entry)();
    int status;
  };
  // The entry can end by an explicit exit, by returning, or by waiting for a key that the empty
  // script cannot give.
  for (Case c : {Case{exits_with_seven, 7}, Case{returns, 0}, Case{waits_for_a_key, 3}}) {
    ScriptedBackend backend;
    EXPECT_EQ(platform_run(backend, c.entry), c.status);
    EXPECT_EQ(backend.finished_with, c.status);
    EXPECT_EQ(platform_backend(), nullptr);
  }
}

TEST(PlatformRunTest, StartsFromAFreshPc) {
  // Leaves a mode and a queued key behind on purpose, which the run must not inherit.
  console_set_mode(VIDEO_MODE_GRAPHICS);
  keyboard_push({'x', 45});
  ScriptedBackend backend;
  platform_run(backend, [] {
    EXPECT_EQ(console_mode(), VIDEO_MODE_TEXT);
    EXPECT_EQ(keyboard_queued(), 0);
  });
  EXPECT_EQ(backend.finished_with, 0);
}

} // namespace
