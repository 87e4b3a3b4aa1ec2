/*
 * Zooms and pans a picture over a fixed base rectangle and checks where it lands. Each step makes
 * a new PictureZoom from the last one, so the order of steps matters. zoom_layout turns that state
 * and BASE into the rectangle shown, and window_picture_point maps window points back to picture
 * pixels.
 */
#include "platform/window/window_zoom.h"

#include <gtest/gtest.h>

#include "platform/window/window_pointer.h"

namespace {

// The 4:3 picture in a 1000 x 700 window: 933 x 700 from column 33.
const WindowLayout BASE = window_layout(1000, 700, true);

// Equal edges count as covered, so the unzoomed layout passes too.
bool covers_base(const WindowLayout& shown) {
  return shown.x <= BASE.x && shown.y <= BASE.y && shown.x + shown.width >= BASE.x + BASE.width &&
         shown.y + shown.height >= BASE.y + BASE.height;
}

TEST(WindowZoom, ZoomingKeepsThePointUnderThePointerAndThePictureOverItsRectangle) {
  // The closing -8 gets from the upper limit back to level 1 only while ZOOM_MAX is at most 9.
  const struct {
    int steps;
    double x, y;
  } zooms[] = {{1, 500, 350}, {2, 40, 10}, {3, 990, 690}, {-1, 600, 200}, {7, 300, 500}, {-8, 300, 500}};
  PictureZoom zoom;
  for (const auto& z : zooms) {
    SCOPED_TRACE(testing::Message() << z.steps << " at " << z.x << "," << z.y);
    const PicturePoint before = window_picture_point(zoom_layout(BASE, zoom), z.x, z.y);
    const int level = std::clamp(zoom.level + z.steps, 1, ZOOM_MAX);
    zoom = zoom_round(BASE, zoom, z.steps, z.x, z.y);
    EXPECT_EQ(zoom.level, level);
    const WindowLayout shown = zoom_layout(BASE, zoom);
    EXPECT_EQ(shown.width, BASE.width * level);
    EXPECT_TRUE(covers_base(shown));
    // Where the picture is held at the rectangle's edge, the point moves;
    // else it stays within a pixel.
    const PicturePoint after = window_picture_point(shown, z.x, z.y);
    // Strict on all four sides: an edge that just touches may have been held there, which shifts
    // the point.
    if (shown.x < BASE.x && shown.x + shown.width > BASE.x + BASE.width && shown.y < BASE.y &&
        shown.y + shown.height > BASE.y + BASE.height) {
      EXPECT_NEAR(after.x, before.x, 1);
      EXPECT_NEAR(after.y, before.y, 1);
    }
  }
  // All the way out: the layout itself.
  const WindowLayout whole = zoom_layout(BASE, zoom);
  EXPECT_EQ(zoom.level, 1);
  EXPECT_EQ(whole.x, BASE.x);
  EXPECT_EQ(whole.width, BASE.width);
  EXPECT_EQ(whole.scale, BASE.scale);
}

TEST(WindowZoom, PanningStopsAtTheEdges) {
  PictureZoom zoom = zoom_round(BASE, {}, 1, 500, 350); // twice the size, centred
  const WindowLayout centred = zoom_layout(BASE, zoom);
  // Both moves fit in the slack: at level 2, x may run from -900 to 33.
  zoom = zoom_pan(BASE, zoom, 100, -50);
  EXPECT_EQ(zoom_layout(BASE, zoom).x, centred.x + 100);
  EXPECT_EQ(zoom_layout(BASE, zoom).y, centred.y - 50);
  zoom = zoom_pan(BASE, zoom, 5000, 5000);
  EXPECT_EQ(zoom_layout(BASE, zoom).x, BASE.x);
  EXPECT_EQ(zoom_layout(BASE, zoom).y, BASE.y);
  zoom = zoom_pan(BASE, zoom, -5000, -5000);
  // The right edges meet at 966, so x is 966 - 1866 = -900.
  EXPECT_EQ(zoom_layout(BASE, zoom).x + 2 * BASE.width, BASE.x + BASE.width);
  // Unzoomed, the picture does not move.
  EXPECT_EQ(zoom_layout(BASE, zoom_pan(BASE, {}, 30, 30)).x, BASE.x);
}

} // namespace
