// The backend without a display: keystrokes come from a script, one step
// each time the program finds the keyboard empty, and at the end the display
// is written to the dumps asked for.
#pragma once

#include "platform/front/backend.h"
#include "platform/headless/dumps.h"
#include "platform/headless/key_script.h"
#include "platform/headless/script_feed.h"

#include <vector>

class HeadlessBackend : public Backend {
public:
  HeadlessBackend(std::vector<ScriptStep> steps, DumpPaths dumps);

  void poll(bool queue_empty) override;
  void wait_for_key() override;
  void finish(int status) override;

  // False when a dump could not be written at the end.
  bool dumps_written() const { return dumps_written_; }

private:
  // The keyboard is empty: take the next step, or end the program with
  // status 3 when the script is used up and the program has settled.
  void feed(bool idle);

  ScriptFeed feed_;
  DumpPaths dumps_;
  bool dumps_written_ = true;
};

// The status with which the runner ends when the program waits for a key and
// the script has none left.
constexpr int HEADLESS_KEYS_EXHAUSTED = 3;
