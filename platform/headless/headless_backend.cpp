#include "platform/headless/headless_backend.h"

#include "platform/dos.h"
#include "platform/keyboard.h"

#include <utility>

HeadlessBackend::HeadlessBackend(std::vector<ScriptStep> steps, DumpPaths dumps)
    : feed_(std::move(steps)), dumps_(std::move(dumps)) {}

void HeadlessBackend::poll(bool queue_empty) {
  if (queue_empty)
    feed(!keyboard_drew_since_last_poll());
}

// A blocking read takes the script's steps exactly as a poll does, so an
// IDLE count runs down one empty read at a time; the program reading has
// nothing left to draw.
void HeadlessBackend::wait_for_key() { feed(true); }

void HeadlessBackend::feed(bool idle) {
  if (!feed_.feed(idle))
    dos_exit(HEADLESS_KEYS_EXHAUSTED);
}

void HeadlessBackend::finish(int /*status*/) { dumps_written_ = dumps_write(dumps_); }
