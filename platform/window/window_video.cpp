#include "platform/window/window_video.h"

#include "platform/display/render.h"
#include "platform/window/window_drivers.h"
#include "platform/window/window_scaling.h"
#include "platform/window/window_surface.h"
#include "platform/window/window_zoom.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <poll.h>

namespace {

SDL_Window* window;
SDL_Renderer* renderer;
SDL_Texture* picture;  // 640 x 400, the renderer's output
SDL_Texture* enlarged; // a whole multiple of it, for the linear fit
int enlarged_scale;
int max_scale = 1; // what the renderer's largest texture allows
bool aspect_correction = true;
int connection = -1; // the X server's socket, where the window's input comes
PictureZoom zoom;     // as shown only: screenshots take the picture whole
const uint32_t* last_picture; // what window_video_show was last given

// The window opens at the largest whole multiple of 640 x 480 (the 4:3
// picture) that leaves some of the desktop free, at least 640 x 480.
void initial_size(int& width, int& height) {
  SDL_Rect usable{0, 0, 0, 0};
  SDL_GetDisplayUsableBounds(0, &usable);
  int scale = 1;
  while (640 * (scale + 1) <= usable.w * 9 / 10 && 480 * (scale + 1) <= usable.h * 9 / 10)
    ++scale;
  width = 640 * scale;
  height = 480 * scale;
}

// SDL's own software renderer, or an OpenGL that rasterises on the CPU (as
// on a virtual display): either redraws the whole window for every picture,
// where the window's surface can take just the pixels that changed.
bool renders_in_software(SDL_Renderer* candidate) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(candidate, &info) != 0)
    return false;
  if (std::strcmp(info.name, "software") == 0)
    return true;
  if (std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned int);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned int GL_RENDERER_NAME = 0x1F01;
  const char* name = get_string ? reinterpret_cast<const char*>(get_string(GL_RENDERER_NAME)) : nullptr;
  if (!name)
    return false;
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (std::strstr(name, software))
      return true;
  return false;
}

SDL_Texture* make_texture(int access, int width, int height, SDL_ScaleMode mode) {
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, access, width, height);
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, mode);
  }
  return texture;
}

// The enlargement for this scale, made when the scale changes; null when the
// renderer has no render targets or the texture cannot be made.
SDL_Texture* enlargement(int scale) {
  if (enlarged && enlarged_scale == scale)
    return enlarged;
  if (enlarged)
    SDL_DestroyTexture(enlarged);
  enlarged = nullptr;
  if (SDL_RenderTargetSupported(renderer))
    enlarged = make_texture(SDL_TEXTUREACCESS_TARGET, SCREEN_WIDTH * scale,
                            SCREEN_HEIGHT * scale, SDL_ScaleModeLinear);
  enlarged_scale = scale;
  return enlarged;
}

// The window's size in pixels, and the zoom held to it (the window may
// have changed size since the zoom was made).
void window_pixels(int& width, int& height) {
  if (renderer)
    SDL_GetRendererOutputSize(renderer, &width, &height);
  else
    SDL_GetWindowSizeInPixels(window, &width, &height);
}

WindowLayout base_layout() {
  int width = 0, height = 0;
  window_pixels(width, height);
  return window_layout(width, height, aspect_correction);
}

PictureZoom held_zoom() { return zoom_pan(base_layout(), zoom, 0, 0); }

// The renderer's back buffer made from the picture texture.
void compose(const PictureZoom& shown) {
  const WindowLayout layout = zoom_layout(base_layout(), shown);
  const SDL_Rect target{layout.x, layout.y, layout.width, layout.height};

  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  // A whole multiple needs no fit: nearest neighbour straight to the window.
  const bool whole = layout.width == layout.scale * SCREEN_WIDTH &&
                     layout.height == layout.scale * SCREEN_HEIGHT;
  SDL_Texture* big = whole ? nullptr : enlargement(std::min(layout.scale, max_scale));
  if (big) {
    SDL_SetRenderTarget(renderer, big);
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderCopy(renderer, big, nullptr, &target);
  } else {
    SDL_RenderCopy(renderer, picture, nullptr, &target);
  }
}

// The smallest rectangle holding all of them.
PixelRect bounds(const PixelRect* rects, int count) {
  int left = SCREEN_WIDTH, top = SCREEN_HEIGHT, right = 0, bottom = 0;
  for (int i = 0; i < count; ++i) {
    left = std::min(left, rects[i].x);
    top = std::min(top, rects[i].y);
    right = std::max(right, rects[i].x + rects[i].width);
    bottom = std::max(bottom, rects[i].y + rects[i].height);
  }
  return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

// The socket SDL reads the window's input from when the window is on an X
// server; -1 under any other video driver.
int x11_connection() {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
    return ConnectionNumber(info.info.x11.display);
#endif
  return -1;
}

} // namespace

bool window_video_open(std::string& why) {
  const std::string drivers = window_video_drivers(std::getenv("SDL_VIDEODRIVER"), std::getenv("WAYLAND_DISPLAY"),
                                                   std::getenv("DISPLAY"));
  if (drivers.empty()) {
    why = "no X11 or Wayland display (DISPLAY and WAYLAND_DISPLAY are unset)";
    return false;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  // A present must never wait for the display's refresh: the automaton runs
  // on the same thread.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // Without a GPU the window's surface is shown as it is, not through an
  // OpenGL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return false;
  }
  int width, height;
  initial_size(width, height);
  window = SDL_CreateWindow("TESSORA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                            height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window && window_gpu_renderer_wanted(std::getenv("SDL_RENDER_DRIVER"), std::getenv("WAYLAND_DISPLAY"),
                                           std::getenv("DISPLAY"), window_render_node_in("/dev/dri")))
    renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer && renders_in_software(renderer)) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
  if (renderer)
    picture = make_texture(SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH, SCREEN_HEIGHT,
                           SDL_ScaleModeNearest);
  if (renderer && !picture) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
  // Without a GPU the window's own surface is drawn into.
  if (!window || (!renderer && !SDL_GetWindowSurface(window))) {
    why = SDL_GetError();
    window_video_close();
    return false;
  }
  SDL_RendererInfo info;
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 &&
      info.max_texture_height > 0)
    max_scale = std::max(1, std::min(info.max_texture_width / SCREEN_WIDTH,
                                     info.max_texture_height / SCREEN_HEIGHT));
  else
    max_scale = 16;
  SDL_SetWindowMinimumSize(window, SCREEN_WIDTH / 4, SCREEN_HEIGHT / 4);
  SDL_StartTextInput();
  connection = x11_connection();
  return true;
}

void window_video_close() {
  window_surface_close();
  if (enlarged)
    SDL_DestroyTexture(enlarged);
  if (picture)
    SDL_DestroyTexture(picture);
  if (renderer)
    SDL_DestroyRenderer(renderer);
  if (window)
    SDL_DestroyWindow(window);
  enlarged = picture = nullptr;
  renderer = nullptr;
  window = nullptr;
  connection = -1;
  SDL_Quit();
}

void window_video_wait(int timeout_ms) {
  SDL_PumpEvents();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
    return;
  if (connection < 0) {
    SDL_WaitEventTimeout(nullptr, timeout_ms);
    return;
  }
  // Input, or a signal (which SDL turns into a quit event).
  pollfd input{connection, POLLIN, 0};
  if (poll(&input, 1, timeout_ms) != 0)
    SDL_PumpEvents();
}

void window_video_show(const uint32_t* pixels, const PixelRect* changed, int count, bool all) {
  if (!renderer) {
    last_picture = pixels;
    window_surface_show(window, aspect_correction, held_zoom(), pixels, changed, count, all);
    return;
  }
  if (all || count > 0) {
    const PixelRect area =
        all ? PixelRect{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT} : bounds(changed, count);
    const SDL_Rect rect{area.x, area.y, area.width, area.height};
    SDL_UpdateTexture(picture, &rect, pixels + area.y * SCREEN_WIDTH + area.x,
                      SCREEN_WIDTH * sizeof(uint32_t));
  }
  compose(held_zoom());
  SDL_RenderPresent(renderer);
}

bool window_video_read(std::vector<uint8_t>& rgb, int& width, int& height) {
  // The whole picture, whatever the zoom shows of it.
  if (!renderer) {
    if (zoom.level > 1 && last_picture)
      window_surface_show(window, aspect_correction, PictureZoom{}, last_picture, nullptr, 0, true);
    return window_surface_read(window, rgb, width, height);
  }
  // What was presented is gone from the back buffer: made again, not shown.
  compose(PictureZoom{});
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0)
    return false;
  rgb.resize(static_cast<size_t>(width) * height * 3);
  return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) ==
         0;
}

void window_video_set_title(const std::string& title) { SDL_SetWindowTitle(window, title.c_str()); }

void window_video_toggle_full_screen() {
  const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

WindowGeometry window_video_geometry() {
  int points_w = 0, points_h = 0, pixels_w = 0, pixels_h = 0;
  SDL_GetWindowSize(window, &points_w, &points_h);
  window_pixels(pixels_w, pixels_h);
  return {zoom_layout(window_layout(pixels_w, pixels_h, aspect_correction), held_zoom()),
          points_w > 0 ? double(pixels_w) / points_w : 1.0, points_h > 0 ? double(pixels_h) / points_h : 1.0};
}

void window_video_zoom(int steps, double x, double y) { zoom = zoom_round(base_layout(), held_zoom(), steps, x, y); }

void window_video_pan(double dx, double dy) { zoom = zoom_pan(base_layout(), held_zoom(), dx, dy); }

void window_video_zoom_reset() { zoom = PictureZoom{}; }

void window_video_toggle_aspect_correction() { aspect_correction = !aspect_correction; }
