/*
 * Builds a comma-separated driver list from three environment values; an empty value counts as
 * unset, and a request is returned unchanged.
 */
#include "platform/window/window_drivers.h"

namespace {
bool set(const char* value) { return value && *value; }
} // namespace

std::string window_video_drivers(const char* requested, const char* wayland_display, const char* x11_display) {
  if (set(requested))
    return requested;
  std::string drivers;
  if (set(wayland_display))
    drivers = "wayland";
  if (set(x11_display))
    drivers += drivers.empty() ? "x11" : ",x11";
  return drivers;
}
