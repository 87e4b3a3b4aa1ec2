// Feeds a key script to the keyboard, one step each time the program finds
// the keyboard empty: the same for the headless runner and the page's
// scripted mode.
#pragma once

#include "platform/headless/key_script.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ScriptFeed {
public:
  explicit ScriptFeed(std::vector<ScriptStep> steps);

  // The keyboard is empty (a poll found none, or a blocking read has nothing
  // to read): queues the next keystroke, or answers this poll with none
  // while an IDLE count runs. False when the script is used up.
  bool feed();

private:
  std::vector<ScriptStep> steps_;
  std::size_t next_step_ = 0;
  uint32_t idle_polls_left_ = 0;
};
