/*
 * Picks SDL video and render drivers from environment values the caller passes in, plus one
 * directory listing; an empty variable counts as unset.
 */
#include "platform/window/window_drivers.h"

#include <dirent.h>

#include <cstring>

namespace {
bool set(const char* value) { return value && *value; }
} // namespace

std::string window_video_drivers(const char* requested, const char* wayland_display, const char* x11_display) {
  if (set(requested))
    return requested;
  std::string drivers;
  if (set(wayland_display))
    drivers = "wayland";
  // With both displays set the list becomes "wayland,x11".
  if (set(x11_display))
    drivers += drivers.empty() ? "x11" : ",x11";
  return drivers;
}

bool window_gpu_renderer_wanted(const char* render_driver, const char* wayland_display, const char* x11_display,
                                bool render_node) {
  if (set(render_driver))
    return true;
  if (!render_node)
    return false;
  if (set(wayland_display))
    return true;
  // ":0" and "unix:0" pass as local, while "localhost:10.0", as ssh forwarding sets it, does not.
  return set(x11_display) && (x11_display[0] == ':' || std::strncmp(x11_display, "unix:", 5) == 0);
}

bool window_render_node_in(const char* dir) {
  DIR* const entries = opendir(dir);
  if (!entries)
    return false;
  bool found = false;
  // Matches by prefix: renderD128 counts, card0 does not.
  while (const dirent* entry = readdir(entries))
    found = found || std::strncmp(entry->d_name, "renderD", 7) == 0;
  closedir(entries);
  return found;
}
