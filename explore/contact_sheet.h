// The contact sheet: the last generation of the first soup of each top
// rule, in rank order, four to a row, each with its label (the rule's file
// name) above it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "explore/grid_bits.h"

struct SheetTile {
  const GridBits* generation;
  std::string label;
};

// The sheet as PNG bytes; empty when there is no tile (or no memory).
std::string contact_sheet_png(std::span<const SheetTile> tiles);
