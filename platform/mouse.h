// The mouse of the emulated PC, as a DOS PC had one through its driver: the
// pointer in the picture's own 640 x 400 pixels (a text cell is 8 x 16 of
// them in mode 3, a frame pixel 2 x 2 in mode 19), three buttons, the wheel
// and double clicks, as a queue of events beside the keyboard's. Backends
// push while they pump their events; the program reads. A program that
// reads no event sees a PC without a mouse.
#pragma once

#include <cstdint>
#include <optional>

constexpr int MOUSE_WIDTH = 640;
constexpr int MOUSE_HEIGHT = 400;

// Button bits.
constexpr uint8_t MOUSE_LEFT = 1;
constexpr uint8_t MOUSE_RIGHT = 2;
constexpr uint8_t MOUSE_MIDDLE = 4;

enum class MouseAction : uint8_t { PRESS, RELEASE, MOVE, WHEEL };

struct MouseEvent {
  MouseAction action = MouseAction::MOVE;
  uint8_t button = 0; // PRESS, RELEASE: the button's bit
  uint8_t clicks = 1; // PRESS: 2 for the second press of a double click
  int8_t wheel = 0;   // WHEEL: one notch, -1 up (away from the user), +1 down
  int16_t x = 0, y = 0;
  uint8_t held = 0;   // the buttons held once the event has happened (set by the queue)

  bool operator==(const MouseEvent&) const = default;
};

constexpr int MOUSE_QUEUE_SIZE = 64;

// Backends: queue an event; false (and nothing queued) when a press, a
// move or a turn of the wheel lies outside the picture, or when the queue is
// full (a move then takes the place of a move queued last, so a fast drag
// keeps its latest point). A release outside happens at the nearest point
// of the picture, so that no button stays held. The queue keeps which
// buttons are held and stamps each event with them.
bool mouse_push(MouseEvent event);
int mouse_queued();
// Buttons held as the queued events leave them.
uint8_t mouse_held();

// Program: removes and returns the next event; never waits and does not
// poll (the keyboard's poll pumps the backend's events).
std::optional<MouseEvent> mouse_read();

// Empties the queue; no button held.
void mouse_reset();

// For a device that reports no double clicks itself: a press of the same
// button near the previous one, soon after it, is the second of a double
// click.
class MouseClicks {
public:
  // The clicks of a press at this time: 1, or 2.
  uint8_t press(uint8_t button, int x, int y, int64_t now_ms);

private:
  static constexpr int64_t INTERVAL_MS = 500;
  static constexpr int NEAR_PIXELS = 8;
  uint8_t button_ = 0;
  int x_ = 0, y_ = 0;
  int64_t at_ms_ = 0;
  bool armed_ = false;
};
