// Objects in a generation, and what each does alone. An object is a group
// of live cells in which every cell lies within two cells (rows and columns)
// of another; each one of OBJECT_MIN_CELLS to OBJECT_MAX_CELLS cells in a square of
// OBJECT_MAX_SIDE is set up alone in the middle of an empty grid and run
// for up to OBJECT_MAX_PERIOD generations: when its cells come back, in
// place it is a still life (period 1) or an oscillator, shifted it is a
// spaceship. Alone in the middle it never reaches the edge in that time.
#pragma once

#include <cstdint>
#include <string>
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

// One kind of object a rule's soups showed: its code (object_codes.h),
// how often the surveys found it, and the first soup (from 0) that did.
struct ObjectSighting {
  std::string code;
  int count = 0;
  int first_soup = 0;
};

// Still lifes smaller than this are too common to tell rules apart.
constexpr int CENSUS_MIN_STILL_LIFE = 4;

class ObjectFinder {
public:
  ObjectFinder();
  // A new rule: an empty census and no object seen.
  void start(const RuleGenes& genes);
  // The soup the surveys that follow look at.
  void soup(int number) { soup_ = number; }
  // Finds the objects of the generation and runs each one not seen before.
  void survey(const GridBits& generation);
  // The same for generation 0 of a soup under the rule, on an engine of
  // its own: where the soup is one object not seen before, it is not run
  // alone, but followed through the soup's next generations, each shown to
  // follow() while following() holds; settle() or the next survey runs it
  // alone after all when the soup ended first.
  void survey_soup(const GridBits& generation, const RuleGenes& genes);
  bool following() const { return following_; }
  // The next generation of the object followed (rows first_row to
  // last_row hold its cells).
  void follow(const GridBits& cells, int first_row, int last_row);
  void settle();
  const ObjectCensus& census() const { return census_; }
  // Every still life of CENSUS_MIN_STILL_LIFE or more cells, oscillator and
  // spaceship found, in the order first found, each instance a survey
  // found counted.
  const std::vector<ObjectSighting>& sightings() const { return sightings_; }

private:
  // Runs the object when it was not seen before, and counts it.
  void examine(const Shape& shape);
  // The object's shape is its first phase, its top-left at (top, left).
  void follow_from(const Shape& shape, int top, int left);
  // Follows the object set up alone until its shape comes back or it
  // cannot.
  void run_alone();
  // Counts the object followed: it came back after `period` generations,
  // shifted (dx, dy), or did not (0).
  void finish(int period, int dx, int dy);
  // The slot of the hash, or -1.
  int slot_of(uint64_t hash) const;
  void remember(uint64_t hash, int sighting);
  // The sighting of the object just run (its phases in phase_shapes_), made
  // when it is the first of its code.
  int sighting_of(int period, int dx, int dy);

  // Finds the survey's objects, in runs_: each run's object named by its
  // first run in joined_. Returns how many runs there are.
  int label(const GridBits& generation);
  // Finds the runs of one row of squares (objects.cpp) into runs_, from
  // row_runs_[row].
  void find_runs(const GridBits& generation, int row);
  // Joins each run of the row with those of the row above that touch it.
  void join_row_above(int row);
  int root(int run);
  // The shape and box of the object whose first run is `first`; false when
  // it is too big or too small to run.
  bool object_shape(const GridBits& generation, int first, Shape& shape, CellBox& box);

  RuleGenes genes_{};
  ObjectCensus census_;
  // A survey's runs of squares: in one row, from the first column to the
  // last; in the order of rows, then columns. The squares of a row's cells
  // reach the row below too.
  static constexpr int SQUARE_ROWS = GRID_ROWS + 1;
  struct CellRun {
    int16_t row = 0, first = 0, last = 0;
  };
  std::vector<CellRun> runs_;
  std::vector<int> joined_;   // of each run: one of its object, the least once the survey has joined every row
  std::vector<int> next_run_; // of each run: the next one of its object, or -1
  int row_runs_[SQUARE_ROWS + 1]{};
  GridBits alone_{};
  int alone_first_ = 0, alone_last_ = -1; // the rows of alone_ that may hold live cells
  std::vector<uint64_t> seen_;   // open addressing, 0 free
  std::vector<int> seen_sighting_; // of each slot: an index into sightings_, or -1
  std::vector<Shape> phase_shapes_; // the shapes the object followed passed through
  int seen_count_ = 0;
  int symmetries_ = 1;
  int soup_ = 0;
  // The object followed: whether one is, where its first phase lay, and
  // how many generations after it were shown.
  bool following_ = false;
  int follow_top_ = 0, follow_left_ = 0, followed_ = 0;
  std::vector<ObjectSighting> sightings_;
  SoupEngine engine_;
};
