// What the rule table should look like, worked out independently of the
// code under test: the display order by sorting, the layout by its formula.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <numeric>

#include "platform/frame.h"

namespace table_model {

inline std::array<int, 256> display_order() {
  std::array<int, 256> genes{};
  std::iota(genes.begin(), genes.end(), 0);
  std::stable_sort(genes.begin(), genes.end(), [](int a, int b) {
    return std::popcount(static_cast<unsigned>(a)) < std::popcount(static_cast<unsigned>(b));
  });
  return genes;
}

struct Point {
  int x, y;
  bool operator==(const Point&) const = default;
};

inline Point centre(int p) {
  const int c = p % 30, r = p / 30;
  return {10 * c + 4 + 10 * (c / 10), 10 * r + 20};
}

inline uint8_t pixel(int x, int y) { return frame_bytes()[y * FRAME_WIDTH + x]; }

// Glyph pixels, by bit value of the gene number: offsets from the centre.
constexpr struct {
  int bit, dx, dy;
} GLYPH[8] = {{128, -2, -2}, {64, 0, -2}, {32, 2, -2}, {16, 2, 0}, {8, 2, 2}, {4, 0, 2}, {2, -2, 2}, {1, -2, 0}};

// The whole picture of a table: each position's block in colour_of(gene)
// with the gene's glyph over it; everything else left as `background`.
template <typename ColourOf>
std::array<uint8_t, FRAME_PICTURE_BYTES> picture(ColourOf colour_of, uint8_t background = 0) {
  std::array<uint8_t, FRAME_PICTURE_BYTES> frame;
  frame.fill(background);
  const auto order = display_order();
  for (int p = 0; p < 256; ++p) {
    const Point c = centre(p);
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) frame[(c.y + dy) * FRAME_WIDTH + c.x + dx] = colour_of(order[p]);
    for (const auto& g : GLYPH) frame[(c.y + g.dy) * FRAME_WIDTH + c.x + g.dx] = (order[p] & g.bit) ? 31 : 0;
  }
  return frame;
}

// The block colour at a position, read from a corner pixel that no glyph
// covers.
inline uint8_t block_colour(int p) {
  const Point c = centre(p);
  return pixel(c.x - 3, c.y - 3);
}

// True when all 49 pixels of the position's block other than the glyph hold
// `colour` and every glyph pixel shows the gene's bits.
inline bool block_is(int p, int gene, uint8_t colour) {
  const Point c = centre(p);
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      uint8_t want = colour;
      for (const auto& g : GLYPH)
        if (g.dx == dx && g.dy == dy) want = (gene & g.bit) ? 31 : 0;
      if (pixel(c.x + dx, c.y + dy) != want) return false;
    }
  return true;
}

} // namespace table_model
