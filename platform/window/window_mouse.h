// The window's mouse: SDL's button, motion and wheel events (touches come
// as these too) as events of the PC's mouse, at the picture pixel under the
// pointer; and the window's own gestures, which the program never sees:
// Ctrl+wheel zooms the picture round the pointer, a drag with the middle
// button (or with the left one and Ctrl) moves the zoomed picture.
#pragma once

#include <SDL.h>

enum class WindowMouse {
  NOT_MOUSE,     // not the mouse's event
  TAKEN,         // the PC's mouse has it, or nothing does
  PICTURE_MOVED, // zoomed or moved: the window is to be drawn afresh
};

WindowMouse window_mouse_event(const SDL_Event& event);
