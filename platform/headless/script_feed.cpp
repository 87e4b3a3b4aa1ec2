/*
 * Plays a script's steps in order, one per call, pushing keys and mouse events into the shared
 * queues, and counts polls to decide when to stop.
 */
#include "platform/headless/script_feed.h"

#include "platform/keyboard.h"
#include "platform/mouse.h"

#include <utility>

ScriptFeed::ScriptFeed(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

bool ScriptFeed::feed(bool idle) {
  if (idle_polls_left_ > 0) {
    --idle_polls_left_;
    ++polls_since_key_;
    return true;
  }
  while (next_step_ < steps_.size()) {
    const ScriptStep& step = steps_[next_step_++];
    if (const Keystroke* key = std::get_if<Keystroke>(&step)) {
      keyboard_push(*key);
      polls_since_key_ = 0;
      return true;
    }
    if (const MouseEvent* event = std::get_if<MouseEvent>(&step)) {
      mouse_push(*event);
      polls_since_key_ = 0;
      return true;
    }
    // This poll is the first of the count; IDLE:0 answers none and the
    // next step is taken at once.
    const uint32_t polls = std::get<ScriptIdle>(step).polls;
    // IDLE:3 answers this poll and stores 2, which the next two calls use up.
    if (polls > 0) {
      idle_polls_left_ = polls - 1;
      ++polls_since_key_;
      return true;
    }
  }
  // After a final IDLE:2 the count is already 2, so this ends at once.
  if (idle || polls_since_key_ >= SCRIPT_SETTLE_POLLS)
    return false;
  ++polls_since_key_;
  return true;
}
