/*
 * Finds where two pictures differ by trimming equal rows from both ends, then narrowing the
 * columns over the rows that remain. gif_frame_rect() uses it to choose what a frame stores.
 */
#include "capture/gif_frames.h"

#include "platform/frame.h"

#include <algorithm>
#include <cstring>

GifRect gif_changed_rect(const uint8_t* before, const uint8_t* after, int width, int height) {
  int top = 0, bottom = height;
  auto row_same = [&](int y) {
    return std::memcmp(before + y * width, after + y * width, static_cast<size_t>(width)) == 0;
  };
  while (top < bottom && row_same(top))
    ++top;
  if (top == bottom)
    return {0, 0, 0, 0};
  // Needs no bound, because row top is known to differ.
  while (row_same(bottom - 1))
    --bottom;
  // Each row can only widen the span. Differences in columns 3 to 5, then 4 to 9, give left 3,
  // right 10 and width 7.
  int left = width, right = 0;
  for (int y = top; y < bottom; ++y) {
    const uint8_t* a = before + y * width;
    const uint8_t* b = after + y * width;
    int x = 0;
    while (x < left && a[x] == b[x])
      ++x;
    left = std::min(left, x);
    int end = width;
    while (end > right && a[end - 1] == b[end - 1])
      --end;
    right = std::max(right, end);
  }
  return {left, top, right - left, bottom - top};
}

GifRect gif_frame_rect(const uint8_t* before, const uint8_t* after, bool first) {
  if (first)
    return {0, 0, FRAME_WIDTH, FRAME_HEIGHT};
  const GifRect rect = gif_changed_rect(before, after, FRAME_WIDTH, FRAME_HEIGHT);
  // An unchanged picture stores one pixel as it is.
  return rect.width == 0 ? GifRect{0, 0, 1, 1} : rect;
}
