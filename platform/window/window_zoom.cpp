#include "platform/window/window_zoom.h"

#include <algorithm>
#include <cmath>

namespace {

// The enlargement a zoomed picture is fitted from: larger than the base's
// only up to this, which keeps its texture within a few tens of megabytes.
constexpr int ZOOMED_SCALE_MAX = 4;

PictureZoom held_in(const WindowLayout& base, PictureZoom zoom) {
  zoom.left = std::clamp(zoom.left, double(base.width - base.width * zoom.level), 0.0);
  zoom.top = std::clamp(zoom.top, double(base.height - base.height * zoom.level), 0.0);
  return zoom;
}

} // namespace

WindowLayout zoom_layout(const WindowLayout& base, const PictureZoom& zoom) {
  if (zoom.level <= 1)
    return base;
  return {std::max(base.scale, std::min(base.scale * zoom.level, ZOOMED_SCALE_MAX)),
          base.x + static_cast<int>(std::lround(zoom.left)), base.y + static_cast<int>(std::lround(zoom.top)),
          base.width * zoom.level, base.height * zoom.level};
}

PictureZoom zoom_round(const WindowLayout& base, PictureZoom zoom, int steps, double x, double y) {
  const int level = std::clamp(zoom.level + steps, 1, ZOOM_MAX);
  // The point's place in the picture, as a share of its size, stays.
  const double share_x = (x - base.x - zoom.left) / (base.width * zoom.level);
  const double share_y = (y - base.y - zoom.top) / (base.height * zoom.level);
  zoom.left = x - base.x - share_x * base.width * level;
  zoom.top = y - base.y - share_y * base.height * level;
  zoom.level = level;
  return held_in(base, zoom);
}

PictureZoom zoom_pan(const WindowLayout& base, PictureZoom zoom, double dx, double dy) {
  zoom.left += dx;
  zoom.top += dy;
  return held_in(base, zoom);
}
