// Feeds a key script to the keyboard and the mouse, one step each time the
// program finds the keyboard empty: the same for the headless runner and the
// page's scripted mode.
#pragma once

#include "platform/headless/key_script.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ScriptFeed {
public:
  explicit ScriptFeed(std::vector<ScriptStep> steps);

  // The keyboard is empty (a poll found none, or a blocking read has nothing
  // to read): queues the next keystroke or mouse event, or answers this
  // poll with none while an IDLE count runs. Once the script is used up, the
  // program is let finish what its last key (or mouse event) began: it runs
  // on until it waits with nothing left to draw (`idle`, the idle rule; a
  // blocking read is idle), or until SCRIPT_SETTLE_POLLS polls without a key
  // have passed since that key, those of IDLE counts included. False then.
  bool feed(bool idle);

private:
  std::vector<ScriptStep> steps_;
  std::size_t next_step_ = 0;
  uint32_t idle_polls_left_ = 0;
  uint32_t polls_since_key_ = 0;
};

// A screen finishes drawing within a poll of the key it answers; a running
// automaton, never idle, polls once a generation, so a script that ends with
// a key while it runs sees this many generations more, and one that ends
// with IDLE:N (N at least this) none.
constexpr uint32_t SCRIPT_SETTLE_POLLS = 2;
