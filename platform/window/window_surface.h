// Showing the picture without a renderer, for windows without a GPU: the
// fit is computed on the CPU into the window's own surface, and only the
// window pixels over a change are computed and sent to the display.
#pragma once

#include "platform/display/render.h"
#include "platform/window/window_zoom.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

// Brings the window's surface up to date: all of it when `all` or when its
// size or the layout changed, else the window pixels over the changed
// rectangles of the picture; then sends those to the display.
void window_surface_show(SDL_Window* window, bool aspect_correction, const PictureZoom& zoom,
                         const uint32_t* picture, const PixelRect* changed, int count, bool all);

// What the window shows, as rows of 8-bit R, G, B.
bool window_surface_read(SDL_Window* window, std::vector<uint8_t>& rgb, int& width, int& height);

void window_surface_close();
