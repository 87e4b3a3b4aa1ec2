// Runs the pattern file browser on the headless backend over a patterns
// directory of the test's own, and reads back what its two panes show.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "patternui/pattern_file.h"
#include "platform/front/backend.h"
#include "platform/console.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/key_script.h"
#include "tests/support/screen_text.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

constexpr uint8_t WHITE_ON_RED = 0x4F;

// What the browser left: the program's status (HEADLESS_KEYS_EXHAUSTED when
// it was still waiting for a key at the end of the script), the path and the
// loaded count.
struct Outcome {
  int status = -1;
  std::string path;
  uint16_t count = 0;
};

inline Outcome& outcome() {
  static Outcome value;
  return value;
}

inline void browse_only() { PatternFile().browse(outcome().path); }
inline void choose_and_load() { outcome().count = PatternFile().choose_and_load(); }

class BrowserTest : public EngineTest {
protected:
  BrowserTest() { dir_.make_dir("patterns"); }

  void add(const std::string& name, const std::string& text) const { dir_.write("patterns/" + name, text); }

  // Runs entry on the keys, in the directory.
  Outcome run(const std::string& keys, void (*entry)() = browse_only) {
    std::vector<ScriptStep> steps;
    EXPECT_EQ(key_script_parse(keys, KeyScriptComments::NONE, steps), std::nullopt) << keys;
    outcome() = Outcome{};
    HeadlessBackend backend(steps, DumpPaths{});
    InDirectory in(dir_.path());
    outcome().status = platform_run(backend, entry);
    return outcome();
  }

  // Interior lines of the two panes, as shown, without trailing blanks.
  static std::string list_line(int i) { return trimmed(screen_text(1 + i, 1, 16)); }
  static std::string preview_line(int i) { return trimmed(screen_text(14 + i, 1, 77)); }
  static bool list_highlighted(int i) { return console_cell(1 + i, 1).attr == WHITE_ON_RED; }
  static bool preview_highlighted(int i) { return console_cell(14 + i, 1).attr == WHITE_ON_RED; }

  static std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  TempDir dir_;
};
