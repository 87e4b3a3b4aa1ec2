// Where a point of the window falls on the 640 x 400 picture, through the
// layout's scaling and aspect correction. Pure arithmetic, so it is tested
// without a window.
#pragma once

#include "platform/window/window_scaling.h"

struct PicturePoint {
  int x, y; // outside 0..639, 0..399 where the point is beside the picture
};

// x and y in window pixels (not SDL's points: a display that scales has
// more pixels than points).
PicturePoint window_picture_point(const WindowLayout& layout, double x, double y);
