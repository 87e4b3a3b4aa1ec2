// What changed of the picture: the rectangles reported for known changes of
// the emulated display, and a picture kept up to date from them alone that
// always equals a fresh render of the whole display.
#include "platform/front/backend.h"
#include "platform/console.h"
#include "platform/display/render.h"
#include "platform/frame.h"
#include "platform/window/window_changes.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

// Drives the emulated display through console and frame calls, then asks PictureChanges which
// rectangles differ since it was last asked. Two tests check the rectangles themselves; the last
// repaints a kept picture from them and compares it with a full render. Each take() moves the
// point of comparison, so steps build on those before them and cannot be reordered freely.
// GoogleTest calls PrintTo to show rectangles in failure messages.
void PrintTo(const PixelRect& r, std::ostream* out) {
  *out << "{" << r.x << "," << r.y << " " << r.width << "x" << r.height << "}";
}

namespace {

class WindowChangesTest : public ::testing::Test {
protected:
  // The display state is global, so without this a mode, cursor or text left by one test would
  // leak into the next.
  void SetUp() override { platform_reset(); }

  std::vector<PixelRect> take(bool cursor_on) {
    PixelRect rects[MAX_PICTURE_CHANGES];
    const int count = changes.take(cursor_on, rects);
    // Only the first count entries are filled in; the rest of the array is uninitialised.
    return std::vector<PixelRect>(rects, rects + count);
  }

  // GoogleTest builds a new fixture for each test, so the first take() has no earlier picture to
  // compare with and reports all of it.
  PictureChanges changes;
};

const PixelRect WHOLE{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};

TEST_F(WindowChangesTest, ReportsWhatChangedAndNothingElse) {
  using Rects = std::vector<PixelRect>;
  struct Step {
    const char* what;
    std::function<void()> act;
    bool cursor_on;
    Rects expected;
  };
  // Console positions count from 1 and a text cell is 8 x 16, so column 11, row 6 is at (80, 80).
  // In mode 19 a frame pixel is 2 x 2: pixel (100, 50) lands at (200, 100), reported with its
  // exact columns but the full 16-line row from 96.
  const Step STEPS[] = {
      {"first picture", [] { console_goto(11, 6); }, true, {WHOLE}},
      {"nothing", [] {}, true, {}},
      {"the cursor blinks off", [] {}, false, {{80, 80, 8, 16}}},
      {"and on", [] {}, true, {{80, 80, 8, 16}}},
      {"the same text again",
       [] {
         // The blank is rewritten and the cursor put back, so the display ends as it was: writes
         // that change nothing are not reported.
         console_print(" ");
         console_goto(11, 6);
       },
       true,
       {}},
      {"a letter; the cursor moves on", [] { console_print("A"); }, true, {{80, 80, 16, 16}}},
      {"a hidden cursor", [] { console_hide_cursor(); }, true, {{88, 80, 8, 16}}},
      {"lines far apart stay apart",
       [] {
         console_goto(5, 3);
         console_print("menu");
         console_goto(5, 9);
         console_background(4);
         console_print("menu");
       },
       true,
       {{32, 32, 32, 16}, {32, 128, 32, 16}}},
      {"neighbouring lines join",
       [] {
         // One rectangle must span both cells: from x 8 to 69 * 8 + 8 = 560, hence 552 wide, and
         // two rows high.
         console_goto(2, 20);
         console_print("x");
         console_goto(70, 21);
         console_print("y");
       },
       true,
       {{8, 304, 552, 32}}},
      {"mode 19", [] { console_set_mode(VIDEO_MODE_GRAPHICS); }, true, {WHOLE}},
      {"one frame pixel",
       [] { frame_store(50 * FRAME_WIDTH + 100, 31); },
       true,
       {{200, 96, 2, 16}}},
      {"the same colour again", [] { frame_store(50 * FRAME_WIDTH + 100, 31); }, true, {}},
      {"the blink does not matter in mode 19", [] {}, false, {}},
      {"back to mode 3", [] { console_set_mode(VIDEO_MODE_TEXT); }, true, {WHOLE}},
  };
  for (const Step& step : STEPS) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(take(step.cursor_on), step.expected);
  }
}

// Text in mode 19 is frame pixels: only those that changed count, all
// within the cells printed.
TEST_F(WindowChangesTest, ACounterInMode19IsOneStripOfItsCells) {
  console_set_mode(VIDEO_MODE_GRAPHICS);
  // Uses up the whole-picture report of the mode change, so the next take() holds the digits
  // alone.
  take(true);
  // Column 35 starts at frame pixel 272, picture x 544; two 8-pixel characters, doubled, end at
  // 576.
  console_goto(35, 2);
  console_print("12");
  const std::vector<PixelRect> got = take(true);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].y, 16);
  EXPECT_EQ(got[0].height, 16);
  EXPECT_GE(got[0].x, 544);
  EXPECT_LE(got[0].x + got[0].width, 576);
  EXPECT_GT(got[0].width, 0);
}

// Whatever the program does, rendering only the reported rectangles keeps
// the picture equal to a whole render.
TEST_F(WindowChangesTest, RenderingTheChangesKeepsThePictureWhole) {
  const std::function<void()> ACTIONS[] = {
      [] {
        console_text_colour(14);
        console_background(1);
        console_clear();
      },
      [] {
        console_goto(30, 12);
        console_print("Press ENTER to continue");
      },
      [] { console_goto(1, 25); },
      [] { console_print("wraps at the end of the screen and scrolls it up by one line"); },
      [] {
        console_window(10, 5, 20, 8);
        console_background(2);
        console_clear();
      },
      [] { console_hide_cursor(); },
      [] { console_set_mode(VIDEO_MODE_GRAPHICS); },
      [] {
        // The last offset, 499 * 127 = 63373, still fits uint16_t; the colour wraps after 255.
        for (int i = 0; i < 500; ++i)
          frame_store(static_cast<uint16_t>(i * 127), static_cast<uint8_t>(i));
      },
      [] {
        console_goto(1, 25);
        console_print("counter 123");
      },
      [] {
        frame_clear();
        display_touch();
      },
      [] { console_set_mode(VIDEO_MODE_TEXT); },
      [] {
        console_goto(40, 1);
        console_print("\xdb\xb0");
      },
  };
  // kept lives through all steps and is only ever patched, so a change missed once stays visible
  // as a difference.
  std::vector<uint32_t> kept(SCREEN_WIDTH * SCREEN_HEIGHT), fresh(kept.size());
  bool cursor_on = true;
  int step = 0;
  for (const auto& act : ACTIONS) {
    act();
    for (bool phase : {cursor_on, !cursor_on}) {
      SCOPED_TRACE(testing::Message() << "step " << step << (phase ? " cursor on" : " off"));
      PixelRect rects[MAX_PICTURE_CHANGES];
      const int count = changes.take(phase, rects);
      for (int i = 0; i < count; ++i)
        render_screen_area(kept.data(), phase, rects[i]);
      render_screen(fresh.data(), phase);
      ASSERT_EQ(kept, fresh);
    }
    // The next step starts in the phase this one ended with, so its action is first seen without a
    // blink, then the blink alone.
    cursor_on = !cursor_on;
    ++step;
  }
}

} // namespace
