#include "platform/window/window_drivers.h"

#include <gtest/gtest.h>

namespace {

struct DriverCase {
  const char* requested;
  const char* wayland;
  const char* x11;
  const char* drivers;
};

const DriverCase DRIVER_CASES[] = {
    // No display at all (a console, ssh without X forwarding): no window.
    {nullptr, nullptr, nullptr, ""},
    {"", "", "", ""},
    {nullptr, nullptr, ":0", "x11"},
    {nullptr, "wayland-0", nullptr, "wayland"},
    {nullptr, "wayland-0", ":0", "wayland,x11"},
    // What the user asks for is tried, whatever else is set.
    {"offscreen", nullptr, nullptr, "offscreen"},
    {"x11", "wayland-0", ":0", "x11"},
};

TEST(WindowDrivers, OnlyTheSessionsDisplaysOrTheUsersChoiceAreTried) {
  for (const DriverCase& c : DRIVER_CASES)
    EXPECT_EQ(window_video_drivers(c.requested, c.wayland, c.x11), c.drivers)
        << (c.requested ? c.requested : "-") << " " << (c.wayland ? c.wayland : "-") << " " << (c.x11 ? c.x11 : "-");
}

} // namespace
