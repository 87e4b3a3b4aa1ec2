// The picture zoomed round a point and moved about, purely as it is shown:
// the program, screenshots and recordings see the picture as ever. Pure
// arithmetic on the layout, so it is tested without a window.
#pragma once

#include "platform/window/window_scaling.h"

constexpr int ZOOM_MAX = 8;

struct PictureZoom {
  int level = 1; // the picture this many times the layout's size, 1 .. ZOOM_MAX
  // Where the zoomed picture's top-left corner lies from the layout's, in
  // window pixels: never right of or below it, so the zoomed picture always
  // covers the layout's rectangle.
  double left = 0, top = 0;
};

// The layout of the zoomed picture: `level` times the size of the base's,
// at its place; the base itself at level 1.
WindowLayout zoom_layout(const WindowLayout& base, const PictureZoom& zoom);
// `steps` levels in (negative: out, down to 1), keeping the picture point
// under the window pixel (x, y) where it is, as far as the picture still
// covers the layout's rectangle.
PictureZoom zoom_round(const WindowLayout& base, PictureZoom zoom, int steps, double x, double y);
// Moved by (dx, dy) window pixels, as far as it still covers the layout's
// rectangle.
PictureZoom zoom_pan(const WindowLayout& base, PictureZoom zoom, double dx, double dy);
