// The window's mouse: SDL's button, motion and wheel events (touches come
// as these too) as events of the PC's mouse, at the picture pixel under the
// pointer.
#pragma once

#include <SDL.h>

// True when the event was the mouse's (and so is handled).
bool window_mouse_event(const SDL_Event& event);
