#include "platform/headless/headless_backend.h"

#include "platform/dos.h"
#include "platform/keyboard.h"

#include <utility>

HeadlessBackend::HeadlessBackend(std::vector<ScriptStep> steps, DumpPaths dumps)
    : steps_(std::move(steps)), dumps_(std::move(dumps)) {}

void HeadlessBackend::poll(bool queue_empty, bool /*idle*/) {
  if (queue_empty)
    feed();
}

// A blocking read takes the script's steps exactly as a poll does, so an
// IDLE count runs down one empty read at a time.
void HeadlessBackend::wait_for_key() { feed(); }

void HeadlessBackend::feed() {
  if (idle_polls_left_ > 0) {
    --idle_polls_left_;
    return;
  }
  while (next_step_ < steps_.size()) {
    const ScriptStep& step = steps_[next_step_++];
    if (const Keystroke* key = std::get_if<Keystroke>(&step)) {
      keyboard_push(*key);
      return;
    }
    // This poll is the first of the count; IDLE:0 answers none and the
    // next step is taken at once.
    const uint32_t polls = std::get<ScriptIdle>(step).polls;
    if (polls > 0) {
      idle_polls_left_ = polls - 1;
      return;
    }
  }
  dos_exit(HEADLESS_KEYS_EXHAUSTED);
}

void HeadlessBackend::finish(int /*status*/) { dumps_written_ = dumps_write(dumps_); }
