#include "platform/window/window_drivers.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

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

struct RendererCase {
  const char* render_driver;
  const char* wayland;
  const char* x11;
  bool render_node;
  bool wanted;
};

const RendererCase RENDERER_CASES[] = {
    // A local display with a GPU.
    {nullptr, nullptr, ":0", true, true},
    {nullptr, nullptr, ":1.0", true, true},
    {nullptr, nullptr, "unix:0", true, true},
    {nullptr, "wayland-0", nullptr, true, true},
    // No GPU here (a virtual display, a VM): no OpenGL driver is loaded.
    {nullptr, nullptr, ":0", false, false},
    {nullptr, "wayland-0", ":0", false, false},
    // A display on another machine (ssh -X): the GPU here cannot draw there.
    {nullptr, nullptr, "localhost:10.0", true, false},
    {nullptr, nullptr, "host.example:0", true, false},
    {nullptr, nullptr, "", true, false},
    // The user's render driver is tried, whatever else is set.
    {"opengl", nullptr, ":0", false, true},
    {"software", nullptr, "localhost:10.0", false, true},
    {"", nullptr, ":0", false, false},
};

TEST(WindowDrivers, TheGpusRendererIsTriedOnlyWhereAGpuCanDrawTheWindow) {
  for (const RendererCase& c : RENDERER_CASES)
    EXPECT_EQ(window_gpu_renderer_wanted(c.render_driver, c.wayland, c.x11, c.render_node), c.wanted)
        << (c.render_driver ? c.render_driver : "-") << " " << (c.wayland ? c.wayland : "-") << " "
        << (c.x11 ? c.x11 : "-") << " " << c.render_node;
}

TEST(WindowDrivers, ARenderNodeIsFoundAmongTheDevicesEntries) {
  TempDir dir;
  EXPECT_FALSE(window_render_node_in(dir.file("absent").c_str()));
  EXPECT_FALSE(window_render_node_in(dir.path().c_str()));
  std::ofstream(dir.file("card0"));
  EXPECT_FALSE(window_render_node_in(dir.path().c_str())); // a display controller alone
  std::ofstream(dir.file("renderD128"));
  EXPECT_TRUE(window_render_node_in(dir.path().c_str()));
}

} // namespace
