/*
 * Draws the picture into a window's SDL surface on the CPU and passes the redrawn rectangles on to
 * the display. The fit, the size it was last used for and the shadow surface persist between
 * calls, so a partial update can build on pixels that earlier calls left. A change of size or
 * layout turns a partial update into a full one, and closing resets this state for the next
 * window.
 */
#include "platform/window/window_surface.h"

#include "platform/window/window_changes.h"
#include "platform/window/window_fit.h"

#include <algorithm>

namespace {

PictureFit fit;
// No surface is -1 wide, so the first show after start or close draws everything.
int fitted_width = -1, fitted_height = -1;
// The surface the fit is computed into: the window's own when it holds
// 0xRRGGBB pixels, else this copy, blitted (converted) into it.
SDL_Surface* shadow;

bool same(const WindowLayout& a, const WindowLayout& b) {
  return a.scale == b.scale && a.x == b.x && a.y == b.y && a.width == b.width &&
         a.height == b.height;
}

SDL_Surface* drawing_surface(SDL_Surface* window_surface) {
  if (window_surface->format->format == SDL_PIXELFORMAT_RGB888)
    return window_surface;
  if (!shadow || shadow->w != window_surface->w || shadow->h != window_surface->h) {
    // SDL_FreeSurface accepts null, which covers the first call.
    SDL_FreeSurface(shadow);
    shadow = SDL_CreateRGBSurfaceWithFormat(0, window_surface->w, window_surface->h, 32,
                                            SDL_PIXELFORMAT_RGB888);
  }
  return shadow;
}

// The part of an area that lies in the window (a zoomed picture reaches
// beyond it).
PixelRect in_window(PixelRect area, const SDL_Surface* surface) {
  const int left = std::max(area.x, 0), top = std::max(area.y, 0);
  const int right = std::min(area.x + area.width, surface->w), bottom = std::min(area.y + area.height, surface->h);
  // An area wholly outside gets size 0, not a negative one: x 700, width 50 in a 640 wide window
  // gives 640 - 700 = -60, held to 0.
  return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

// The black bars around the picture's rectangle (the part in the window).
void clear_bars(SDL_Surface* surface, const PixelRect& l) {
  // The side bars span only the picture's rows, so the four never overlap. A picture 400 high at y
  // 40 in a 640 x 480 window leaves 40 rows above, 480 - 40 - 400 = 40 below, and sides of no
  // width.
  const SDL_Rect bars[] = {{0, 0, surface->w, l.y},
                           {0, l.y + l.height, surface->w, surface->h - l.y - l.height},
                           {0, l.y, l.x, l.height},
                           {l.x + l.width, l.y, surface->w - l.x - l.width, l.height}};
  SDL_FillRects(surface, bars, 4, 0);
}

} // namespace

void window_surface_show(SDL_Window* window, bool aspect_correction, const PictureZoom& zoom,
                         const uint32_t* picture, const PixelRect* changed, int count, bool all) {
  // Asked for every time: a resize replaces the surface.
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (!target)
    return;
  SDL_Surface* surface = drawing_surface(target);
  if (!surface)
    return;
  const WindowLayout layout = zoom_layout(window_layout(target->w, target->h, aspect_correction), zoom);
  const PixelRect visible = in_window({layout.x, layout.y, layout.width, layout.height}, target);
  if (target->w != fitted_width || target->h != fitted_height || !same(layout, fit.layout()))
    all = true;
  if (all) {
    if (!same(layout, fit.layout()))
      fit.set_layout(layout);
    fitted_width = target->w;
    fitted_height = target->h;
  }

  SDL_Rect rects[MAX_PICTURE_CHANGES];
  int shown = 0;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
    return;
  auto* pixels = static_cast<uint32_t*>(surface->pixels);
  // SDL counts the pitch in bytes, the fit in pixels: 2560 bytes are 640 pixels.
  const int pitch = surface->pitch / static_cast<int>(sizeof(uint32_t));
  if (all) {
    fit.draw(picture, visible, pixels, pitch);
    rects[shown++] = {0, 0, target->w, target->h};
  } else {
    for (int i = 0; i < count && shown < MAX_PICTURE_CHANGES; ++i) {
      const PixelRect area = in_window(fit.covering(changed[i]), target);
      // When zoomed, a change may lie wholly outside the window.
      if (area.width <= 0 || area.height <= 0)
        continue;
      fit.draw(picture, area, pixels, pitch);
      rects[shown++] = {area.x, area.y, area.width, area.height};
    }
  }
  // Unlocked before the fill and the blit, since SDL refuses to blit a locked surface.
  if (SDL_MUSTLOCK(surface))
    SDL_UnlockSurface(surface);
  if (all)
    clear_bars(surface, visible);
  if (surface != target)
    for (int i = 0; i < shown; ++i) {
      // SDL_BlitSurface overwrites its destination rectangle with the clipped one, so it gets a
      // copy and `rects` stays intact for the update below.
      SDL_Rect area = rects[i];
      SDL_BlitSurface(surface, &rects[i], target, &area);
    }
  if (shown > 0)
    SDL_UpdateWindowSurfaceRects(window, rects, shown);
}

bool window_surface_read(SDL_Window* window, std::vector<uint8_t>& rgb, int& width, int& height) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (!target)
    return false;
  width = target->w;
  height = target->h;
  // Widened before multiplying, so the product is not computed in int; 640 x 480 takes 921600
  // bytes.
  rgb.resize(static_cast<size_t>(width) * height * 3);
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)
    return false;
  const bool done =
      SDL_ConvertPixels(width, height, target->format->format, target->pixels, target->pitch,
                        SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) == 0;
  if (SDL_MUSTLOCK(target))
    SDL_UnlockSurface(target);
  return done;
}

void window_surface_close() {
  SDL_FreeSurface(shadow);
  shadow = nullptr;
  fit = PictureFit();
  fitted_width = fitted_height = -1;
}
