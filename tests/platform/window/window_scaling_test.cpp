#include "platform/window/window_scaling.h"
#include "platform/window/window_pointer.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  int window_width, window_height;
  bool correction;
  WindowLayout expected;
};

// {scale, x, y, width, height}
const Case CASES[] = {
    // 4:3: the smallest whole multiple at least as large as the rectangle,
    // which fills one side of the window and is centred on the other.
    {640, 480, true, {2, 0, 0, 640, 480}},
    {800, 600, true, {2, 0, 0, 800, 600}},
    {1280, 960, true, {3, 0, 0, 1280, 960}},
    {1920, 1080, true, {3, 240, 0, 1440, 1080}},
    {3840, 2160, true, {6, 480, 0, 2880, 2160}},
    {640, 400, true, {1, 53, 0, 533, 400}},  // 533.33 rounds down
    {320, 200, true, {1, 26, 0, 267, 200}},  // 266.67 rounds up
    {640, 1000, true, {2, 0, 260, 640, 480}}, // tall: bars above and below
    {1201, 800, true, {2, 67, 0, 1067, 800}},
    {1600, 1200, true, {3, 0, 0, 1600, 1200}}, // exactly 3 * 400 high
    {1601, 1201, true, {4, 0, 0, 1601, 1201}}, // 1201 high needs 4 * 400
    // Square pixels: the largest whole multiple that fits, centred.
    {640, 400, false, {1, 0, 0, 640, 400}},
    {1280, 800, false, {2, 0, 0, 1280, 800}},
    {1279, 799, false, {1, 319, 199, 640, 400}},
    {1920, 1080, false, {2, 320, 140, 1280, 800}},
    {3840, 2160, false, {5, 320, 80, 3200, 2000}},
    // Smaller than the picture: fitted down instead of cut off.
    {600, 300, false, {1, 60, 0, 480, 300}},
    {320, 400, false, {1, 0, 100, 320, 200}},
    // Nothing to draw into.
    {0, 0, true, {1, 0, 0, 0, 0}},
    {0, 0, false, {1, 0, 0, 0, 0}},
    {-5, 10, true, {1, 0, 5, 0, 0}},
};

TEST(WindowLayout, Table) {
  for (const Case& c : CASES) {
    const WindowLayout got = window_layout(c.window_width, c.window_height, c.correction);
    SCOPED_TRACE(testing::Message() << c.window_width << " x " << c.window_height
                                    << (c.correction ? " 4:3" : " square"));
    EXPECT_EQ(got.scale, c.expected.scale);
    EXPECT_EQ(got.x, c.expected.x);
    EXPECT_EQ(got.y, c.expected.y);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
  }
}

// Over a sweep of sizes: the rectangle lies in the window and touches two
// opposite edges (no needless border), and the linear fit only ever shrinks
// the enlargement, by less than one step of scale (no blur from stretching,
// no wasted work).
TEST(WindowLayout, SweepKeepsTheInvariants) {
  for (bool correction : {true, false}) {
    for (int w = 100; w <= 4000; w += 37) {
      for (int h = 100; h <= 2500; h += 41) {
        const WindowLayout l = window_layout(w, h, correction);
        SCOPED_TRACE(testing::Message() << w << " x " << h << (correction ? " 4:3" : ""));
        ASSERT_GE(l.x, 0);
        ASSERT_GE(l.y, 0);
        ASSERT_LE(l.x + l.width, w);
        ASSERT_LE(l.y + l.height, h);
        ASSERT_LE(w - l.width - 2 * l.x, 1); // centred
        ASSERT_LE(h - l.height - 2 * l.y, 1);
        ASSERT_LE(l.width, 640 * l.scale);
        ASSERT_LE(l.height, 400 * l.scale);
        if (correction) {
          ASSERT_TRUE(l.width == w || l.height == h);
          ASSERT_NEAR(l.width * 3.0, l.height * 4.0, 4.0);
          ASSERT_TRUE(l.scale == 1 || l.height > 400 * (l.scale - 1));
        } else if (w >= 640 && h >= 400) {
          ASSERT_EQ(l.width, 640 * l.scale);
          ASSERT_EQ(l.height, 400 * l.scale);
          ASSERT_TRUE(w < 640 * (l.scale + 1) || h < 400 * (l.scale + 1));
        }
      }
    }
  }
}

} // namespace

// The pointer's picture pixel in a 1000 x 700 window: the 4:3 picture is
// 933 x 700 from column 33, each picture row 1.75 window rows.
TEST(WindowPicturePoint, MapsThroughTheLayoutAndIsOutsideBesideIt) {
  const WindowLayout layout = window_layout(1000, 700, true);
  ASSERT_EQ(layout.x, 33);
  ASSERT_EQ(layout.width, 933);
  const struct {
    double x, y;
    int px, py;
  } cases[] = {
      {33.0, 0.0, 0, 0},       {32.9, 0.0, -1, 0},      {33.0 + 933 - 0.01, 699.99, 639, 399},
      {33.0 + 933, 350, 640, 200}, {33.0 + 466.5, 1.75, 320, 1},
  };
  for (const auto& c : cases) {
    const PicturePoint point = window_picture_point(layout, c.x, c.y);
    EXPECT_EQ(point.x, c.px) << c.x;
    EXPECT_EQ(point.y, c.py) << c.y;
  }
}
