/*
 * Follows a mouse report from the terminal's bytes to a MouseEvent in two separate stages. First
 * TermKeyParser picks SGR reports out of a stream that also carries keys; then term_mouse_event
 * maps a report's cell to pixels of the picture area. The second stage is tested with reports
 * built by hand, so it doesn't depend on the parser. MouseClicks carries the press history between
 * calls, which the double-click test relies on.
 */
#include "platform/terminal/term_mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/key_parser.h"

namespace {

// Feeds as the backend does, taking keys and reports as they complete:
// keys as their characters, reports as "code,column,row" and M or m.
std::string parse(const std::string& bytes) {
  TermKeyParser parser;
  std::string out;
  for (unsigned char b : bytes) {
    EXPECT_FALSE(parser.holding());
    parser.feed(b);
    while (parser.pending())
      out += static_cast<char>(parser.take().ch);
    // Keys and reports wait separately, so pending() being false doesn't mean the parser is empty.
    // Both must be taken before the next byte, as holding() checks above.
    if (parser.mouse_pending()) {
      const TermMouseReport r = parser.take_mouse();
      out += "[" + std::to_string(r.code) + "," + std::to_string(r.column) + "," + std::to_string(r.row) +
             (r.release ? "m]" : "M]");
    }
  }
  return out;
}

// The trailing 'x' shows that a malformed report is dropped whole and the parser is ready again.
// In the cut-short row the carriage return still arrives as a key. The number in the last row, 2
// followed by twenty zeros, is too large even for 64 bits.
TEST(TermMouse, SgrReportsAreReadBetweenKeys) {
  const struct {
    const char* what;
    std::string bytes, parsed;
  } cases[] = {
      {"press and release", "a\x1b[<0;10;5Mb\x1b[<0;10;5mc", "a[0,10,5M]b[0,10,5m]c"},
      {"motion and wheel, large numbers", "\x1b[<32;160;50M\x1b[<65;1000;999M", "[32,160,50M][65,1000,999M]"},
      {"too few numbers", "\x1b[<0;10Mx", "x"},
      {"too many numbers", "\x1b[<0;1;2;3Mx", "x"},
      {"another final", "\x1b[<0;1;2Hx", "x"},
      {"a control byte cuts it short", "\x1b[<0;1\rx", "\rx"},
      {"far too long", "\x1b[<0;1;2" + std::string(20, '0') + "Mx", "x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parse(c.bytes), c.parsed) << c.what;
}

// Reports count cells from 1, and events point at a cell's centre in a 640 x 400 space. In the
// text area a cell is 8 x 16: column 90 is cell 90 - 1 - 10 = 79, giving x = 79 * 8 + 4 = 636.
// Positions outside the area still make events: row 28 gives y = 25 * 16 + 8 = 408, and left of
// the area x is -1.
TEST(TermMouse, ReportsBecomeEventsAtTheirPicturePixels) {
  const TermPointerArea text{2, 10, 25, 80};      // the text screen centred in 100 x 30
  const TermPointerArea braille{0, 0, 50, 160};   // the frame, 2 x 4 pixels a cell
  const struct {
    const char* what;
    TermPointerArea area;
    TermMouseReport report;
    bool event;
    MouseAction action;
    uint8_t button;
    int wheel, x, y;
  } cases[] = {
      {"left press, top-left text cell", text, {0, 11, 3, false}, true, MouseAction::PRESS, MOUSE_LEFT, 0, 4, 8},
      {"right release, last text cell", text, {2, 90, 27, true}, true, MouseAction::RELEASE, MOUSE_RIGHT, 0, 636, 392},
      {"middle press with Ctrl", text, {1 + 16, 11, 3, false}, true, MouseAction::PRESS, MOUSE_MIDDLE, 0, 4, 8},
      {"motion with the left button", braille, {32, 1, 1, false}, true, MouseAction::MOVE, 0, 0, 2, 4},
      {"motion, last braille cell", braille, {32 + 2, 160, 50, false}, true, MouseAction::MOVE, 0, 0, 638, 396},
      {"wheel up", braille, {64, 80, 25, false}, true, MouseAction::WHEEL, 0, -1, 318, 196},
      {"wheel down", braille, {65, 80, 25, false}, true, MouseAction::WHEEL, 0, 1, 318, 196},
      {"left of the text", text, {0, 10, 3, false}, true, MouseAction::PRESS, MOUSE_LEFT, 0, -1, 8},
      {"below the text", text, {0, 11, 28, false}, true, MouseAction::PRESS, MOUSE_LEFT, 0, 4, 408},
      {"a press of no button", text, {3, 11, 3, false}, false, {}, 0, 0, 0, 0},
      {"the wheel's sideways buttons", text, {66, 11, 3, false}, false, {}, 0, 0, 0, 0},
      {"buttons 8 and up", text, {128, 11, 3, false}, false, {}, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh for each row: several rows press the same cell at time 0 and would otherwise count as
    // repeated clicks.
    MouseClicks clicks;
    const auto event = term_mouse_event(c.report, c.area, clicks, 0);
    ASSERT_EQ(event.has_value(), c.event);
    // The rows without an event leave their remaining fields as fillers, and an empty optional
    // must not be dereferenced.
    if (!event) continue;
    EXPECT_EQ(event->action, c.action);
    EXPECT_EQ(event->button, c.button);
    EXPECT_EQ(event->wheel, c.wheel);
    EXPECT_EQ(event->x, c.x);
    EXPECT_EQ(event->y, c.y);
  }
}

TEST(TermMouse, TwoQuickPressesMakeADoubleClick) {
  const TermPointerArea text{0, 0, 25, 80};
  MouseClicks clicks;
  const TermMouseReport press{0, 5, 2, false}, release{0, 5, 2, true};
  EXPECT_EQ(term_mouse_event(press, text, clicks, 1000)->clicks, 1);
  // The release passes through the same MouseClicks and must not break the pair. The second press
  // comes 200 after the first and counts 2; the third, 3800 later, starts again at 1.
  term_mouse_event(release, text, clicks, 1050);
  EXPECT_EQ(term_mouse_event(press, text, clicks, 1200)->clicks, 2);
  EXPECT_EQ(term_mouse_event(press, text, clicks, 5000)->clicks, 1);
}

} // namespace
