// The number of live neighbours a gene stands for: the set bits of its
// 8-bit neighbourhood index, counted one bit after another.
#pragma once

#include <cstdint>

constexpr int16_t rule_live_neighbours(int gene) {
  int16_t count = 0;
  for (int bit = 0; bit < 8; ++bit)
    if (gene & (1 << bit))
      ++count;
  return count;
}
