// The terminal's mouse: xterm's button-event tracking (mode 1002: presses,
// releases, the wheel, and motion while a button is held) reported in its
// SGR form (mode 1006), mapped through the composed picture onto the
// emulated PC's pointer. The session turns both modes on and off with the
// terminal's other modes (term_session.h).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/mouse.h"

// One report, as ESC [ < code ; column ; row M (m: a release) gives it;
// column and row are 1-based terminal cells.
struct TermMouseReport {
  int code;
  int column, row;
  bool release;
};

// The terminal cells that show the PC's screen: 0-based top-left and size
// (in the text mode 25 x 80 cells; in graphics the picture's rectangle).
struct TermPointerArea {
  int top = 0, left = 0, rows = 0, cols = 0;
};

// The pointer's event for a report, at the middle of the picture pixels its
// cell covers; none for a report that is no event of the PC's mouse. A
// press's clicks come from `clicks`, as terminals report no double click.
std::optional<MouseEvent> term_mouse_event(const TermMouseReport& report, const TermPointerArea& area,
                                           MouseClicks& clicks, int64_t now_ms);
