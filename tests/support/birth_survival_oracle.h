// The meaning of a birth/survival rule, worked out the long way for tests:
// a gene's live neighbours are counted from the eight neighbour weights of
// the rule file format, and the four behaviours come from a two-by-two table.
#pragma once

#include <cstdint>
#include <string>

#include "engine/chromosome.h"

inline int oracle_live_neighbours(int gene) {
  // NW, N, NE, E, SE, S, SW, W
  constexpr int WEIGHTS[] = {128, 64, 32, 16, 8, 4, 2, 1};
  int live = 0;
  for (const int weight : WEIGHTS)
    if ((gene & weight) != 0)
      ++live;
  return live;
}

// The gene's behaviour under B<born>/S<survives>, counts written as digits.
inline int16_t oracle_birth_survival(const std::string& born, const std::string& survives, int gene) {
  const char count = static_cast<char>('0' + oracle_live_neighbours(gene));
  const bool b = born.find(count) != std::string::npos;
  const bool s = survives.find(count) != std::string::npos;
  // [born][survives]
  constexpr int16_t TABLE[2][2] = {{BEHAVIOUR_OFF, BEHAVIOUR_KEEP}, {BEHAVIOUR_FLIP, BEHAVIOUR_ON}};
  return TABLE[b][s];
}
