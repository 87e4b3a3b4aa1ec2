#include "platform/display/palette.h"

#include <array>

const uint32_t TEXT_COLOURS[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

// The DAC holds 6-bit levels; the top bits are repeated into the low ones so
// that 0x3F becomes 0xFF.
constexpr uint32_t dac_to_rgb(int r, int g, int b) {
  auto widen = [](int v) { return static_cast<uint32_t>((v << 2) | (v >> 4)); };
  return widen(r) << 16 | widen(g) << 8 | widen(b);
}

// A hue group runs once round the colour circle at one brightness and
// saturation: its levels are low, three steps, high.
struct HueGroup {
  int low, a, b, c, high;
};

constexpr HueGroup HUE_GROUPS[9] = {
    {0x00, 0x10, 0x1F, 0x2F, 0x3F}, {0x1F, 0x27, 0x2F, 0x37, 0x3F}, {0x2D, 0x31, 0x36, 0x3A, 0x3F},
    {0x00, 0x07, 0x0E, 0x15, 0x1C}, {0x0E, 0x11, 0x15, 0x18, 0x1C}, {0x14, 0x16, 0x18, 0x1A, 0x1C},
    {0x00, 0x04, 0x08, 0x0C, 0x10}, {0x08, 0x0A, 0x0C, 0x0E, 0x10}, {0x0B, 0x0C, 0x0D, 0x0F, 0x10},
};

// The walk round the circle, as indices into (low, a, b, c, high) for red,
// green and blue: blue to magenta to red to yellow to green to cyan.
constexpr int HUE_WALK[24][3] = {
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
};

constexpr int EGA_DAC[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0x2A}, {0x00, 0x2A, 0x00}, {0x00, 0x2A, 0x2A},
    {0x2A, 0x00, 0x00}, {0x2A, 0x00, 0x2A}, {0x2A, 0x15, 0x00}, {0x2A, 0x2A, 0x2A},
    {0x15, 0x15, 0x15}, {0x15, 0x15, 0x3F}, {0x15, 0x3F, 0x15}, {0x15, 0x3F, 0x3F},
    {0x3F, 0x15, 0x15}, {0x3F, 0x15, 0x3F}, {0x3F, 0x3F, 0x15}, {0x3F, 0x3F, 0x3F},
};

constexpr int GREY_RAMP[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                               0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};

constexpr std::array<uint32_t, 256> make_default_palette() {
  std::array<uint32_t, 256> palette{}; // 248..255 stay black
  for (int i = 0; i < 16; ++i)
    palette[i] = dac_to_rgb(EGA_DAC[i][0], EGA_DAC[i][1], EGA_DAC[i][2]);
  for (int i = 0; i < 16; ++i)
    palette[16 + i] = dac_to_rgb(GREY_RAMP[i], GREY_RAMP[i], GREY_RAMP[i]);
  for (int g = 0; g < 9; ++g) {
    const HueGroup& group = HUE_GROUPS[g];
    const int levels[5] = {group.low, group.a, group.b, group.c, group.high};
    for (int h = 0; h < 24; ++h)
      palette[32 + g * 24 + h] =
          dac_to_rgb(levels[HUE_WALK[h][0]], levels[HUE_WALK[h][1]], levels[HUE_WALK[h][2]]);
  }
  return palette;
}

constexpr std::array<uint32_t, 256> DEFAULT_PALETTE = make_default_palette();

} // namespace

const uint32_t* vga_default_palette() { return DEFAULT_PALETTE.data(); }
