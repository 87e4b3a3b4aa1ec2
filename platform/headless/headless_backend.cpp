#include "platform/headless/headless_backend.h"

#include "platform/dos.h"

#include <utility>

HeadlessBackend::HeadlessBackend(std::vector<ScriptStep> steps, DumpPaths dumps)
    : feed_(std::move(steps)), dumps_(std::move(dumps)) {}

void HeadlessBackend::poll(bool queue_empty) {
  if (queue_empty)
    feed();
}

// A blocking read takes the script's steps exactly as a poll does, so an
// IDLE count runs down one empty read at a time.
void HeadlessBackend::wait_for_key() { feed(); }

void HeadlessBackend::feed() {
  if (!feed_.feed())
    dos_exit(HEADLESS_KEYS_EXHAUSTED);
}

void HeadlessBackend::finish(int /*status*/) { dumps_written_ = dumps_write(dumps_); }
