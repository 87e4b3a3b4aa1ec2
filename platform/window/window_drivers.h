// Which of SDL's video drivers may open TESSORA's window.
#pragma once

#include <string>

// The drivers to try, in order, for a session whose environment holds these
// values (nullptr when unset): the one the user asked for with
// SDL_VIDEODRIVER, else those of the displays the session has, Wayland
// before X11. Empty when there is no display: SDL would then fall back on
// drivers that show nothing (offscreen) or take over the machine's own
// screen (KMS) while the user looks at a terminal, perhaps over ssh.
std::string window_video_drivers(const char* requested, const char* wayland_display, const char* x11_display);

// Whether to ask SDL for a renderer on the GPU, for a session whose
// environment holds these values (nullptr when unset): always when the user
// names a render driver (SDL_RENDER_DRIVER); else only where a GPU can draw
// for the display: this machine has a GPU's render node and the display is
// this machine's (Wayland, or an X11 display with no host before its
// colon). Elsewhere SDL would load an OpenGL driver only to find that it
// rasterises on the CPU (some 70 MB and 40 ms), and the window draws into
// its own surface instead.
bool window_gpu_renderer_wanted(const char* render_driver, const char* wayland_display, const char* x11_display,
                                bool render_node);

// Whether the directory (/dev/dri) holds a GPU's render node (renderD*).
bool window_render_node_in(const char* dir);
