#include "platform/window/window_scaling.h"

#include "platform/display/render.h"

#include <algorithm>

namespace {

// The largest rectangle of aspect num:den inside the window, centred, its
// other side rounded to the nearest pixel.
WindowLayout fit_aspect(int width, int height, int num, int den) {
  int w = width;
  int h = height;
  if (static_cast<long>(width) * den > static_cast<long>(height) * num)
    w = static_cast<int>((2L * height * num + den) / (2L * den));
  else
    h = static_cast<int>((2L * width * den + num) / (2L * num));
  return {1, (width - w) / 2, (height - h) / 2, w, h};
}

int ceil_div(int a, int b) { return (a + b - 1) / b; }

} // namespace

WindowLayout window_layout(int window_width, int window_height, bool aspect_correction) {
  const int width = std::max(window_width, 0);
  const int height = std::max(window_height, 0);
  if (aspect_correction) {
    WindowLayout layout = fit_aspect(width, height, 4, 3);
    // The smallest enlargement at least as large as the rectangle: the
    // linear fit then only ever shrinks, which keeps the blocks sharp.
    layout.scale = std::max({1, ceil_div(layout.width, SCREEN_WIDTH),
                             ceil_div(layout.height, SCREEN_HEIGHT)});
    return layout;
  }
  const int scale = std::min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT);
  if (scale < 1)
    return fit_aspect(width, height, SCREEN_WIDTH, SCREEN_HEIGHT);
  const int w = scale * SCREEN_WIDTH;
  const int h = scale * SCREEN_HEIGHT;
  return {scale, (width - w) / 2, (height - h) / 2, w, h};
}
