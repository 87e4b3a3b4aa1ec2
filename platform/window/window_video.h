// The SDL window and what it shows: the 640 x 400 picture scaled as
// window_layout says (through the GPU's renderer where there is one, else on
// the CPU into the window's surface), full screen and the aspect correction,
// and a copy of what the window shows for screenshots.
#pragma once

#include "platform/display/render.h"
#include "platform/window/window_scaling.h"

#include <cstdint>
#include <string>
#include <vector>

// Opens the window titled "TESSORA", sized to a whole multiple of the
// 4:3 picture that fits the desktop. False (with the reason) when no display
// can be opened; SDL is then shut down again.
bool window_video_open(std::string& why);
void window_video_close();

// Sleeps until the window's input is in SDL's event queue, or for at most
// `timeout_ms`. On an X server it waits on the connection itself: SDL's own
// wait wakes itself with a message to the window, which the server can take
// only after the window has been closed, and Xlib ends the program over that
// error.
void window_video_wait(int timeout_ms);

// Shows the picture (SCREEN_WIDTH * SCREEN_HEIGHT values 0xRRGGBB). `all`
// when the window must be drawn afresh (first picture, new size, exposure,
// other layout); else only the changed rectangles of the picture differ from
// what the window shows, and only they are sent to the window where that
// saves work (without a GPU).
void window_video_show(const uint32_t* pixels, const PixelRect* changed, int count, bool all);

// What the window shows now, unzoomed, as rows of 8-bit R, G, B. False
// when it cannot be read back.
bool window_video_read(std::vector<uint8_t>& rgb, int& width, int& height);

// "TESSORA" at start.
void window_video_set_title(const std::string& title);

// Where the picture is in the window now, and the window's pixels per SDL
// point (more than 1 on a display that scales).
struct WindowGeometry {
  WindowLayout layout;
  double pixels_per_point_x, pixels_per_point_y;
};
WindowGeometry window_video_geometry();

// The picture as shown (never as screenshots take it): zoomed `steps`
// whole levels in (negative: out) round the window pixel (x, y), moved by
// (dx, dy) window pixels, or whole again. The window is to be drawn afresh
// after each.
void window_video_zoom(int steps, double x, double y);
void window_video_pan(double dx, double dy);
void window_video_zoom_reset();

void window_video_toggle_full_screen();
void window_video_toggle_aspect_correction();
