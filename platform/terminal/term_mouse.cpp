#include "platform/terminal/term_mouse.h"

#include <algorithm>

namespace {

// The report's code: the button in the low two bits (3: none), then
// Shift 4, Meta 8, Ctrl 16, motion 32 and the wheel 64.
constexpr int BUTTON_BITS = 3;
constexpr int MOTION = 32;
constexpr int WHEEL = 64;
constexpr int EXTRA_BUTTONS = 128;

constexpr uint8_t BUTTONS[] = {MOUSE_LEFT, MOUSE_MIDDLE, MOUSE_RIGHT, 0};

// The middle of the picture pixels that a cell covers. A cell beside the
// area gives a point beside the picture, which the mouse queue refuses (but
// for a release, which it moves to the picture's edge).
int16_t pixel(int cell, int first, int count, int pixels) {
  if (count <= 0)
    return -1;
  const long long twice = 2LL * (cell - first) + 1;
  const long long at = twice >= 0 ? twice * pixels / (2LL * count) : -1;
  return static_cast<int16_t>(std::min<long long>(at, 2 * pixels));
}

} // namespace

std::optional<MouseEvent> term_mouse_event(const TermMouseReport& report, const TermPointerArea& area,
                                           MouseClicks& clicks, int64_t now_ms) {
  if (report.code & EXTRA_BUTTONS)
    return std::nullopt;
  MouseEvent event;
  event.x = pixel(report.column - 1, area.left, area.cols, MOUSE_WIDTH);
  event.y = pixel(report.row - 1, area.top, area.rows, MOUSE_HEIGHT);
  const uint8_t button = BUTTONS[report.code & BUTTON_BITS];
  if (report.code & WHEEL) {
    if (report.release || (report.code & BUTTON_BITS) > 1)
      return std::nullopt;
    event.action = MouseAction::WHEEL;
    event.wheel = (report.code & BUTTON_BITS) == 0 ? -1 : 1;
  } else if (report.code & MOTION) {
    event.action = MouseAction::MOVE;
  } else if (button == 0) {
    return std::nullopt;
  } else {
    event.action = report.release ? MouseAction::RELEASE : MouseAction::PRESS;
    event.button = button;
    if (!report.release)
      event.clicks = clicks.press(button, event.x, event.y, now_ms);
  }
  return event;
}
