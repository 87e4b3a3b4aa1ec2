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
