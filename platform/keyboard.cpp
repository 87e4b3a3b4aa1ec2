#include "platform/keyboard.h"

#include "platform/front/backend.h"
#include "platform/dos.h"
#include "platform/frame.h"
#include "platform/front/front_end.h"

namespace {

Keystroke queue[KEYBOARD_QUEUE_SIZE];
int head;  // index of the oldest keystroke
int count; // keystrokes queued

// The display version seen by the last poll of any kind.
bool poll_seen;
uint32_t poll_version;

} // namespace

bool keyboard_push(Keystroke key) {
  if (count == KEYBOARD_QUEUE_SIZE)
    return false;
  queue[(head + count) % KEYBOARD_QUEUE_SIZE] = key;
  ++count;
  return true;
}

int keyboard_queued() { return count; }

bool keyboard_full() { return count == KEYBOARD_QUEUE_SIZE; }

bool keyboard_key_waiting() {
  if (FrontEndTools* tools = platform_front_end())
    tools->observe();
  if (Backend* backend = platform_backend())
    backend->poll(count == 0);
  poll_seen = true;
  poll_version = display_version();
  return count > 0;
}

bool keyboard_drew_since_last_poll() { return !poll_seen || display_version() != poll_version; }

Keystroke keyboard_read() {
  if (FrontEndTools* tools = platform_front_end())
    tools->observe();
  while (count == 0) {
    Backend* backend = platform_backend();
    // Without a backend no key can ever come: end as a script that ran out
    // of keys does, rather than wait forever.
    if (!backend)
      dos_exit(3);
    backend->wait_for_key();
  }
  Keystroke key = queue[head];
  head = (head + 1) % KEYBOARD_QUEUE_SIZE;
  --count;
  return key;
}

void keyboard_reset() {
  head = 0;
  count = 0;
  poll_seen = false;
  poll_version = 0;
}
