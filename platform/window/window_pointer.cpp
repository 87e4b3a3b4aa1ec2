#include "platform/window/window_pointer.h"

#include <cmath>

#include "platform/display/render.h"

PicturePoint window_picture_point(const WindowLayout& layout, double x, double y) {
  // Floored, so the pixels just left of and above the picture are -1, not 0.
  return {static_cast<int>(std::floor((x - layout.x) * SCREEN_WIDTH / layout.width)),
          static_cast<int>(std::floor((y - layout.y) * SCREEN_HEIGHT / layout.height))};
}
