// Objects in a generation, and what each does alone. An object is a group
// of live cells in which every cell lies within two cells (rows and columns)
// of another; each one of OBJECT_MIN_CELLS to OBJECT_MAX_CELLS cells in a square of
// OBJECT_MAX_SIDE is set up alone in the middle of an empty grid and run
// for up to OBJECT_MAX_PERIOD generations: when its cells come back, in
// place it is a still life (period 1) or an oscillator, shifted it is a
// spaceship. Alone in the middle it never reaches the edge in that time.
#pragma once

#include <cstdint>
#include <vector>

#include "explore/families.h"
#include "explore/grid_bits.h"
#include "explore/soup_engine.h"

constexpr int OBJECT_MAX_CELLS = 1024;
constexpr int OBJECT_MAX_SIDE = 64;
constexpr int OBJECT_MAX_PERIOD = 32;
// Smaller objects are left alone: a lone cell that moves is a property of
// two genes, not an object worth the name.
constexpr int OBJECT_MIN_CELLS = 3;

// What the objects of one rule's soups showed, each distinct object once
// (an object counts with every phase it passes through).
struct ObjectCensus {
  int oscillators = 0;       // objects that come back in place after 2 or more generations
  int oscillator_period = 0; // the longest of their periods
  int ships = 0;             // objects that come back shifted
  int ship_period = 0;       // the shortest of their periods, and that ship's shift
  int ship_dx = 0, ship_dy = 0;
};

// The cells of an object, top-left at (0, 0): row r's cells as bits, bit j
// for column j.
struct Shape {
  int height = 0, width = 0;
  uint64_t rows[OBJECT_MAX_SIDE]{};
  uint64_t hash() const;
  bool operator==(const Shape& other) const;
};

// The cells of `bits` inside `box` (at most OBJECT_MAX_SIDE square).
Shape shape_in(const GridBits& bits, const CellBox& box);

class ObjectFinder {
public:
  ObjectFinder();
  // A new rule: an empty census and no object seen.
  void start(const RuleGenes& genes);
  // Finds the objects of the generation and runs each one not seen before.
  void survey(const GridBits& generation);
  const ObjectCensus& census() const { return census_; }

private:
  struct Cell {
    int16_t row, col;
  };
  void examine(const CellBox& box);
  // Steps the object set up alone (its shape's top-left at top, left) until
  // its shape comes back, and counts it: the period, or 0 when it did not.
  int come_back(const Shape& shape, int top, int left);
  bool seen(uint64_t hash) const;
  void remember(uint64_t hash);

  RuleGenes genes_{};
  ObjectCensus census_;
  GridBits unvisited_{}, alone_{}, empty_{};
  std::vector<Cell> stack_, cells_;
  std::vector<uint64_t> seen_;   // open addressing, 0 free
  std::vector<uint64_t> phases_; // hashes of the shapes one run passed through
  int seen_count_ = 0;
  SoupEngine engine_;
};
