// The fit computed on the CPU: against a reference made the long way (the
// enlargement built pixel by pixel, then filtered in floating point), and a
// redraw of just the window pixels over a change against a whole redraw.
#include "platform/window/window_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

struct Size {
  int width, height;
  bool correction;
};

// Whole multiples, fits of every kind of ratio, and windows smaller than
// the picture.
const Size SIZES[] = {{640, 480, true},   {1280, 800, false}, {1920, 1080, true},
                      {1024, 768, true},  {600, 300, false},  {320, 200, true},
                      {1601, 1201, true}, {1279, 799, false}, {700, 437, true}};

std::vector<uint32_t> random_picture(unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint32_t> picture(SCREEN_WIDTH * SCREEN_HEIGHT);
  for (uint32_t& p : picture)
    p = random() & 0xFFFFFF;
  return picture;
}

std::vector<uint32_t> fit_all(PictureFit& fit, const std::vector<uint32_t>& picture, int width,
                              int height, uint32_t background) {
  std::vector<uint32_t> window(static_cast<size_t>(width) * height, background);
  const WindowLayout& l = fit.layout();
  fit.draw(picture.data(), {l.x, l.y, l.width, l.height}, window.data(), width);
  return window;
}

// Where one window pixel's centre falls in the enlargement, along one axis.
struct Sample {
  int first, second;
  double share;
};
Sample sample(int d, int destination, int big) {
  double u = (d + 0.5) * big / destination - 0.5;
  u = std::clamp(u, 0.0, big - 1.0);
  const int first = static_cast<int>(std::floor(u));
  return {first, std::min(first + 1, big - 1), u - first};
}

TEST(WindowFit, MatchesTheEnlargementFilteredLinearly) {
  const std::vector<uint32_t> picture = random_picture(7);
  for (const Size& size : SIZES) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    PictureFit fit;
    fit.set_layout(window_layout(size.width, size.height, size.correction));
    const WindowLayout& l = fit.layout();
    const int s = l.scale;
    const int big_width = SCREEN_WIDTH * s, big_height = SCREEN_HEIGHT * s;
    std::vector<uint32_t> big(static_cast<size_t>(big_width) * big_height);
    for (int y = 0; y < big_height; ++y)
      for (int x = 0; x < big_width; ++x)
        big[static_cast<size_t>(y) * big_width + x] = picture[(y / s) * SCREEN_WIDTH + x / s];
    const std::vector<uint32_t> window = fit_all(fit, picture, size.width, size.height, 0xABCDEF);
    const bool whole = l.width == big_width && l.height == big_height;

    int worst = 0;
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        const uint32_t got = window[static_cast<size_t>(y) * size.width + x];
        const bool inside = x >= l.x && x < l.x + l.width && y >= l.y && y < l.y + l.height;
        if (!inside) {
          ASSERT_EQ(got, 0xABCDEFu) << "drawn outside its rectangle at " << x << "," << y;
          continue;
        }
        const Sample across = sample(x - l.x, l.width, big_width);
        const Sample down = sample(y - l.y, l.height, big_height);
        for (int shift : {0, 8, 16}) {
          auto channel = [&](int bx, int by) {
            return (big[static_cast<size_t>(by) * big_width + bx] >> shift) & 0xFF;
          };
          const double upper = channel(across.first, down.first) * (1 - across.share) +
                               channel(across.second, down.first) * across.share;
          const double lower = channel(across.first, down.second) * (1 - across.share) +
                               channel(across.second, down.second) * across.share;
          const double expected = upper * (1 - down.share) + lower * down.share;
          worst = std::max(worst, static_cast<int>(std::lround(std::abs(
                                      static_cast<double>((got >> shift) & 0xFF) - expected))));
        }
        ASSERT_EQ(got >> 24, 0u);
      }
    }
    // A whole multiple is the enlargement itself: every pixel exact.
    EXPECT_LE(worst, whole ? 0 : 2);
  }
}

// A flat picture stays flat: blending equal pixels never shifts a colour,
// so a text background or a live cell keeps its exact colour.
TEST(WindowFit, FlatAreasKeepTheirExactColour) {
  const std::vector<uint32_t> picture(SCREEN_WIDTH * SCREEN_HEIGHT, 0xAA55FF);
  for (const Size& size : SIZES) {
    PictureFit fit;
    fit.set_layout(window_layout(size.width, size.height, size.correction));
    const WindowLayout& l = fit.layout();
    const std::vector<uint32_t> window = fit_all(fit, picture, size.width, size.height, 0);
    for (int y = l.y; y < l.y + l.height; ++y)
      for (int x = l.x; x < l.x + l.width; ++x)
        ASSERT_EQ(window[static_cast<size_t>(y) * size.width + x], 0xAA55FFu)
            << size.width << " x " << size.height << " at " << x << "," << y;
  }
}

// The changed part of the picture, drawn again alone over the old window,
// gives exactly the window a whole redraw gives, and costs about its size.
TEST(WindowFit, RedrawOfAChangeEqualsAWholeRedraw) {
  const PixelRect CHANGES[] = {
      {0, 0, 8, 16},       // the top-left text cell
      {632, 384, 8, 16},   // the bottom-right one
      {312, 206, 8, 2},    // a cursor underline
      {200, 96, 2, 2},     // one frame pixel
      {0, 176, 640, 16},   // a whole line of text
      {216, 80, 208, 160}, // a menu
      {639, 0, 1, 400},    // the last column
      {0, 0, 640, 400},    // everything
  };
  const std::vector<uint32_t> before = random_picture(1);
  for (const Size& size : SIZES) {
    PictureFit fit;
    fit.set_layout(window_layout(size.width, size.height, size.correction));
    const WindowLayout& l = fit.layout();
    const std::vector<uint32_t> shown = fit_all(fit, before, size.width, size.height, 0);
    for (const PixelRect& change : CHANGES) {
      SCOPED_TRACE(testing::Message() << size.width << " x " << size.height << ", change at "
                                      << change.x << "," << change.y);
      std::vector<uint32_t> after = before;
      const std::vector<uint32_t> noise = random_picture(2);
      for (int y = change.y; y < change.y + change.height; ++y)
        for (int x = change.x; x < change.x + change.width; ++x)
          after[y * SCREEN_WIDTH + x] = noise[y * SCREEN_WIDTH + x];

      const PixelRect area = fit.covering(change);
      EXPECT_GE(area.x, l.x);
      EXPECT_GE(area.y, l.y);
      EXPECT_LE(area.x + area.width, l.x + l.width);
      EXPECT_LE(area.y + area.height, l.y + l.height);
      const double across = static_cast<double>(l.width) / SCREEN_WIDTH;
      const double down = static_cast<double>(l.height) / SCREEN_HEIGHT;
      EXPECT_LE(area.width, std::ceil(change.width * across) + 2);
      EXPECT_LE(area.height, std::ceil(change.height * down) + 2);

      std::vector<uint32_t> partial = shown;
      fit.draw(after.data(), area, partial.data(), size.width);
      ASSERT_EQ(partial, fit_all(fit, after, size.width, size.height, 0));
    }
  }
}

TEST(WindowFit, NothingToCoverOrDraw) {
  PictureFit fit;
  fit.set_layout(window_layout(640, 480, true));
  const PixelRect none = fit.covering({10, 10, 0, 5});
  EXPECT_TRUE(none.width == 0 || none.height == 0);
  fit.set_layout(window_layout(0, 0, true));
  const PixelRect empty = fit.covering({0, 0, SCREEN_WIDTH, SCREEN_HEIGHT});
  EXPECT_TRUE(empty.width == 0 || empty.height == 0);
  const std::vector<uint32_t> picture(SCREEN_WIDTH * SCREEN_HEIGHT, 1);
  uint32_t window = 7;
  fit.draw(picture.data(), {0, 0, 1, 1}, &window, 1);
  EXPECT_EQ(window, 7u);
}

} // namespace
