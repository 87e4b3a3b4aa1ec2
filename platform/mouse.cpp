/*
 * Keeps mouse events in a ring buffer whose head and count are shared by the push, read and reset
 * functions. A push checks the point, then the room, then updates the button mask and stores the
 * event; a read takes the oldest. MouseClicks stands apart, with its own memory of the previous
 * press.
 */
#include "platform/mouse.h"

#include <algorithm>
#include <cstdlib>

namespace {

MouseEvent queue[MOUSE_QUEUE_SIZE];
int head;
int count;
uint8_t held;

// Needs count above zero.
MouseEvent& last_queued() { return queue[(head + count - 1) % MOUSE_QUEUE_SIZE]; }

} // namespace

bool mouse_push(MouseEvent event) {
  if (event.action == MouseAction::RELEASE) {
    event.x = static_cast<int16_t>(std::clamp<int>(event.x, 0, MOUSE_WIDTH - 1));
    event.y = static_cast<int16_t>(std::clamp<int>(event.y, 0, MOUSE_HEIGHT - 1));
  }
  if (event.x < 0 || event.x >= MOUSE_WIDTH || event.y < 0 || event.y >= MOUSE_HEIGHT)
    return false;
  const bool full = count == MOUSE_QUEUE_SIZE;
  // Decided before held changes, so a refused press leaves the mask as it was.
  if (full && !(event.action == MouseAction::MOVE && last_queued().action == MouseAction::MOVE))
    return false;
  if (event.action == MouseAction::PRESS)
    held = static_cast<uint8_t>(held | event.button);
  else if (event.action == MouseAction::RELEASE)
    held = static_cast<uint8_t>(held & ~event.button);
  event.held = held;
  if (full) {
    last_queued() = event;
    return true;
  }
  queue[(head + count) % MOUSE_QUEUE_SIZE] = event;
  ++count;
  return true;
}

int mouse_queued() { return count; }

uint8_t mouse_held() { return held; }

std::optional<MouseEvent> mouse_read() {
  if (count == 0)
    return std::nullopt;
  const MouseEvent event = queue[head];
  head = (head + 1) % MOUSE_QUEUE_SIZE;
  --count;
  return event;
}

void mouse_reset() {
  head = 0;
  count = 0;
  held = 0;
}

uint8_t MouseClicks::press(uint8_t button, int x, int y, int64_t now_ms) {
  // Presses of one button on one spot at 0, 300 and 600 ms give 1, 2 and 1.
  const bool second = armed_ && button == button_ && now_ms - at_ms_ <= INTERVAL_MS &&
                      std::abs(x - x_) <= NEAR_PIXELS && std::abs(y - y_) <= NEAR_PIXELS;
  // A third press starts a new pair rather than making a triple click.
  armed_ = !second;
  button_ = button;
  x_ = x;
  y_ = y;
  at_ms_ = now_ms;
  return second ? 2 : 1;
}
