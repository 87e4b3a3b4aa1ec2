#include "platform/window/window_mouse.h"

#include <algorithm>

#include "platform/mouse.h"
#include "platform/window/window_pointer.h"
#include "platform/window/window_video.h"

namespace {

uint8_t button_bit(uint8_t sdl_button) {
  switch (sdl_button) {
  case SDL_BUTTON_LEFT: return MOUSE_LEFT;
  case SDL_BUTTON_RIGHT: return MOUSE_RIGHT;
  case SDL_BUTTON_MIDDLE: return MOUSE_MIDDLE;
  default: return 0;
  }
}

// The event at the picture pixel under a point of the window (SDL's points).
MouseEvent at(MouseAction action, int x, int y) {
  const WindowGeometry geometry = window_video_geometry();
  const PicturePoint point =
      window_picture_point(geometry.layout, (x + 0.5) * geometry.pixels_per_point_x, (y + 0.5) * geometry.pixels_per_point_y);
  MouseEvent event;
  event.action = action;
  // Far beside the picture still lies outside it when narrowed to 16 bits.
  event.x = static_cast<int16_t>(std::clamp(point.x, -1, MOUSE_WIDTH));
  event.y = static_cast<int16_t>(std::clamp(point.y, -1, MOUSE_HEIGHT));
  return event;
}

// The button that moves the picture while it is held, 0 when none is.
uint8_t panning;

bool ctrl_held() { return (SDL_GetModState() & KMOD_CTRL) != 0; }

} // namespace

WindowMouse window_mouse_event(const SDL_Event& event) {
  switch (event.type) {
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP: {
    const uint8_t button = button_bit(event.button.button);
    if (button == 0)
      return WindowMouse::TAKEN;
    if (event.type == SDL_MOUSEBUTTONDOWN && !panning &&
        (button == MOUSE_MIDDLE || (button == MOUSE_LEFT && ctrl_held()))) {
      panning = button;
      return WindowMouse::TAKEN;
    }
    if (event.type == SDL_MOUSEBUTTONUP && button == panning) {
      panning = 0;
      return WindowMouse::TAKEN;
    }
    MouseEvent mouse =
        at(event.type == SDL_MOUSEBUTTONDOWN ? MouseAction::PRESS : MouseAction::RELEASE, event.button.x, event.button.y);
    mouse.button = button;
    mouse.clicks = event.button.clicks == 2 ? 2 : 1;
    mouse_push(mouse);
    return WindowMouse::TAKEN;
  }
  case SDL_MOUSEMOTION: {
    if (panning) {
      const WindowGeometry geometry = window_video_geometry();
      window_video_pan(event.motion.xrel * geometry.pixels_per_point_x, event.motion.yrel * geometry.pixels_per_point_y);
      return WindowMouse::PICTURE_MOVED;
    }
    // Only a drag matters to the program, as in the terminal.
    if (event.motion.state & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK | SDL_BUTTON_MMASK))
      mouse_push(at(MouseAction::MOVE, event.motion.x, event.motion.y));
    return WindowMouse::TAKEN;
  }
  case SDL_MOUSEWHEEL: {
    int notches = event.wheel.y;
    if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
      notches = -notches;
    if (notches == 0)
      return WindowMouse::TAKEN;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    if (ctrl_held()) {
      const WindowGeometry geometry = window_video_geometry();
      window_video_zoom(notches, (x + 0.5) * geometry.pixels_per_point_x, (y + 0.5) * geometry.pixels_per_point_y);
      return WindowMouse::PICTURE_MOVED;
    }
    MouseEvent mouse = at(MouseAction::WHEEL, x, y);
    // SDL counts a turn away from the user as positive: up.
    mouse.wheel = static_cast<int8_t>(std::clamp(-notches, -127, 127));
    mouse_push(mouse);
    return WindowMouse::TAKEN;
  }
  default: return WindowMouse::NOT_MOUSE;
  }
}
