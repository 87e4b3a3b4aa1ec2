// A counter field that draws only changed glyphs leaves, after every show,
// the screen a print of the whole text leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/counter_field.h"
#include "platform/front/backend.h"
#include "platform/console.h"
#include "platform/frame.h"
#include "screen/console_ops.h"

namespace {

constexpr uint8_t ATTR = 31;
constexpr int16_t ROW = 1, COL = 34;

struct Screen {
  std::vector<uint8_t> frame;
  std::vector<uint8_t> cells; // character and attribute of the field's row
  int cursor_row, cursor_column;
  uint8_t attribute;
  bool operator==(const Screen&) const = default;
};

Screen screen_now() {
  Screen screen{std::vector<uint8_t>(frame_bytes(), frame_bytes() + FRAME_BYTES), {}, console_cursor_row(),
                console_cursor_column(), console_attribute()};
  for (int column = 0; column < console_columns(); ++column) {
    screen.cells.push_back(console_cell(ROW, column).ch);
    screen.cells.push_back(console_cell(ROW, column).attr);
  }
  return screen;
}

// Digits appearing, growing, turning to asterisks and back, a field shown
// again unchanged (also with the cursor elsewhere, "#"), and the field
// forgotten after the screen was cleared ("").
const char* const TEXTS[] = {"    0", "    1", "    9", "   10", "   10", "  199", "  200", "99999",
                             "*****", "#",     "*****", "    3", "",      "    3", "   42"};

std::vector<Screen> shows(bool whole_text) {
  platform_reset();
  screen_set_mode(VIDEO_MODE_GRAPHICS);
  CounterField field(ROW, COL);
  std::vector<Screen> screens;
  for (const char* text : TEXTS) {
    if (*text == '\0') { // the screen drawn afresh
      screen_set_mode(VIDEO_MODE_GRAPHICS);
      field.forget();
      continue;
    }
    if (*text == '#') {
      screen_goto(10, 3);
      continue;
    }
    if (whole_text) {
      screen_goto(ROW, COL);
      screen_print_attr(text, ATTR);
    } else {
      field.show(text, ATTR);
    }
    screens.push_back(screen_now());
  }
  return screens;
}

TEST(CounterField, LeavesTheScreenAWholePrintLeavesAfterEveryShow) {
  const std::vector<Screen> whole = shows(true), changed = shows(false);
  ASSERT_EQ(whole.size(), changed.size());
  for (size_t i = 0; i < whole.size(); ++i)
    EXPECT_TRUE(whole[i] == changed[i]) << "after showing text " << i;
  EXPECT_FALSE(whole.front() == whole.back()); // the texts drew something
}

} // namespace
