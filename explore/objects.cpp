#include "explore/grid_summary.h"
#include "explore/objects.h"

#include <algorithm>

#include "explore/object_codes.h"

namespace {

// Room for the hashes of every object a rule's soups show; once half full,
// objects not seen yet are left alone, which bounds the work per rule.
constexpr int SEEN_SLOTS = 16384;

// Runs never touch (a column at least lies between two of a row), so a
// row holds at most this many.
constexpr int MOST_ROW_RUNS = GRID_WORDS * 64 / 2;

uint64_t mix(uint64_t x) {
  x = (x ^ (x >> 31)) * 0xBF58476D1CE4E5B9u;
  return x ^ (x >> 29);
}

// Cells col to col + width - 1 (within the grid) of a row, as bits from 0.
uint64_t row_span(const GridBits& bits, int row, int col, int width) {
  const int word = col / 64, shift = col % 64;
  uint64_t span = bits.words[row][word] >> shift;
  if (shift != 0 && word + 1 < GRID_WORDS)
    span |= bits.words[row][word + 1] << (64 - shift);
  return width == 64 ? span : span & ((uint64_t{1} << width) - 1);
}

} // namespace

uint64_t Shape::hash() const {
  uint64_t h = mix(static_cast<uint64_t>(height) << 32 | static_cast<uint64_t>(width));
  for (int r = 0; r < height; ++r)
    h = mix(h ^ rows[r]) + static_cast<uint64_t>(r);
  return h | 1; // never 0, the free slot
}

bool Shape::operator==(const Shape& other) const {
  return height == other.height && width == other.width && std::equal(rows, rows + height, other.rows);
}

Shape shape_in(const GridBits& bits, const CellBox& box) {
  Shape shape;
  shape.height = box.height();
  shape.width = box.width();
  for (int r = 0; r < shape.height; ++r)
    shape.rows[r] = row_span(bits, box.first_row + r, box.first_col, shape.width);
  return shape;
}

ObjectFinder::ObjectFinder()
    : runs_(SQUARE_ROWS * MOST_ROW_RUNS), joined_(runs_.size()), next_run_(runs_.size()), seen_(SEEN_SLOTS),
      seen_sighting_(SEEN_SLOTS) {
  phase_shapes_.reserve(OBJECT_MAX_PERIOD + 1);
}

void ObjectFinder::start(const RuleGenes& genes) {
  genes_ = genes;
  census_ = {};
  std::fill(seen_.begin(), seen_.end(), uint64_t{0});
  seen_count_ = 0;
  symmetries_ = rule_symmetries(genes);
  soup_ = 0;
  sightings_.clear();
}

int ObjectFinder::slot_of(uint64_t hash) const {
  for (uint64_t slot = hash % SEEN_SLOTS;; slot = (slot + 1) % SEEN_SLOTS) {
    if (seen_[slot] == hash)
      return static_cast<int>(slot);
    if (seen_[slot] == 0)
      return -1;
  }
}

void ObjectFinder::remember(uint64_t hash, int sighting) {
  if (slot_of(hash) >= 0)
    return;
  uint64_t slot = hash % SEEN_SLOTS;
  while (seen_[slot] != 0)
    slot = (slot + 1) % SEEN_SLOTS;
  seen_[slot] = hash;
  seen_sighting_[slot] = sighting;
  ++seen_count_;
}

int ObjectFinder::sighting_of(int period, int dx, int dy) {
  const ObjectCode code = object_code(phase_shapes_, period, dx, dy, symmetries_);
  if (code.kind == ObjectKind::STILL_LIFE && code.cells < CENSUS_MIN_STILL_LIFE)
    return -1;
  for (std::size_t i = 0; i < sightings_.size(); ++i)
    if (sightings_[i].code == code.code)
      return static_cast<int>(i);
  sightings_.push_back({code.code, 0, soup_});
  return static_cast<int>(sightings_.size()) - 1;
}

// Cells lie within two rows and columns of each other exactly when the
// squares of 2 x 2 cells from them (a cell, the one east, and the two
// south of those) touch or overlap: the survey's objects are the groups of
// touching squares, found as runs of the squares' cells, row by row, each
// joined with the runs of the row above it that touch it.
void ObjectFinder::survey(const GridBits& generation) {
  settle();
  const int count = label(generation);
  Shape shape;
  CellBox box;
  for (int run = 0; run < count; ++run)
    if (joined_[run] == run && object_shape(generation, run, shape, box))
      examine(shape);
}

void ObjectFinder::survey_soup(const GridBits& generation, const RuleGenes& genes) {
  settle();
  const int count = label(generation);
  Shape shape;
  CellBox box;
  // Where the soup is one object not seen before, that object's run alone
  // is the soup's own, the same cells but for where they lie: set up alike
  // on an engine of its own, and far from the grid's edges for as long as
  // it is followed.
  const bool one = count > 0 && std::all_of(joined_.begin(), joined_.begin() + count, [](int run) { return run == 0; });
  if (one && genes == genes_ && object_shape(generation, 0, shape, box) && slot_of(shape.hash()) < 0 &&
      seen_count_ < SEEN_SLOTS / 2)
    return follow_from(shape, box.first_row, box.first_col);
  for (int run = 0; run < count; ++run)
    if (joined_[run] == run && object_shape(generation, run, shape, box))
      examine(shape);
}

int ObjectFinder::label(const GridBits& generation) {
  // Only the rows from the first that holds a cell to the one below the
  // last hold squares.
  const auto empty = [&](int row) {
    return (generation.words[row][0] | generation.words[row][1] | generation.words[row][2] |
            generation.words[row][3]) == 0;
  };
  static_assert(GRID_WORDS == 4);
  int first = 0, last = GRID_ROWS - 1;
  while (first <= last && empty(first))
    ++first;
  while (last >= first && empty(last))
    --last;
  for (int row = 0; row <= first; ++row)
    row_runs_[row] = 0;
  for (int row = first; row <= last + 1; ++row) {
    find_runs(generation, row);
    join_row_above(row);
  }
  for (int row = last + 3; row <= SQUARE_ROWS; ++row)
    row_runs_[row] = row_runs_[row - 1];
  const int count = row_runs_[SQUARE_ROWS];
  // Each object's runs listed from its first, the least of them, joined_
  // naming it: objects come out where their first cell lies in the order
  // of rows and columns, as a flood fill from the first cell not yet in an
  // object would find them.
  for (int run = count - 1; run >= 0; --run) {
    const int first = root(run);
    joined_[run] = first;
    if (first != run) {
      next_run_[run] = next_run_[first];
      next_run_[first] = run;
    }
  }
  return count;
}

void ObjectFinder::find_runs(const GridBits& generation, int row) {
  int count = row_runs_[row];
  // The squares' cells in the row, from the generation's row and the one
  // above: a run of them starts at a cell and ends one column past one.
  uint64_t squares[GRID_WORDS], any = 0;
  for (int word = 0; word < GRID_WORDS; ++word) {
    const auto cells = [&](int w) {
      return (row < GRID_ROWS ? generation.words[row][w] : 0) | (row > 0 ? generation.words[row - 1][w] : 0);
    };
    const uint64_t w = cells(word);
    squares[word] = w | w << 1 | (word > 0 ? cells(word - 1) >> 63 : 0);
    any |= squares[word];
  }
  if (any != 0) {
    int ends = count;
    for (int word = 0; word < GRID_WORDS; ++word) {
      const uint64_t before = word > 0 ? squares[word - 1] >> 63 : 0;
      const uint64_t after = word + 1 < GRID_WORDS ? squares[word + 1] << 63 : 0;
      for (uint64_t starts = squares[word] & ~(squares[word] << 1 | before); starts != 0; starts &= starts - 1)
        runs_[count++] = {static_cast<int16_t>(row), static_cast<int16_t>(word * 64 + std::countr_zero(starts)), 0};
      for (uint64_t last = squares[word] & ~(squares[word] >> 1 | after); last != 0; last &= last - 1)
        runs_[ends++].last = static_cast<int16_t>(word * 64 + std::countr_zero(last));
    }
    for (int run = row_runs_[row]; run < count; ++run) {
      joined_[run] = run;
      next_run_[run] = -1;
    }
  }
  row_runs_[row + 1] = count;
}

void ObjectFinder::join_row_above(int row) {
  if (row == 0)
    return;
  // Both rows' runs from west to east, each pair that touches met once:
  // of the two runs at hand, the one that ends first touches no later run.
  int a = row_runs_[row - 1], b = row_runs_[row];
  const int a_end = row_runs_[row], b_end = row_runs_[row + 1];
  while (a < a_end && b < b_end) {
    const CellRun up = runs_[a], down = runs_[b];
    if (up.first <= down.last + 1 && down.first <= up.last + 1) {
      const int x = root(a), y = root(b);
      joined_[std::max(x, y)] = std::min(x, y);
    }
    const bool up_ends = up.last < down.last;
    a += up_ends;
    b += !up_ends;
  }
}

int ObjectFinder::root(int run) {
  while (joined_[run] != run) {
    joined_[run] = joined_[joined_[run]];
    run = joined_[run];
  }
  return run;
}

bool ObjectFinder::object_shape(const GridBits& generation, int first, Shape& shape, CellBox& box) {
  // A square's cells span the columns of its cell and the next, the rows
  // of its cell and the next.
  box = {};
  for (int run = first; run >= 0; run = next_run_[run]) {
    const CellRun& squares = runs_[run];
    box.first_row = std::min<int>(box.first_row, squares.row);
    box.last_row = std::max<int>(box.last_row, squares.row - 1);
    box.first_col = std::min<int>(box.first_col, squares.first);
    box.last_col = std::max<int>(box.last_col, squares.last - 1);
  }
  if (box.height() > OBJECT_MAX_SIDE || box.width() > OBJECT_MAX_SIDE)
    return false;
  shape = Shape{};
  shape.height = box.height();
  shape.width = box.width();
  // A run holds the cells of its row in its columns, and no other
  // object's.
  for (int run = first; run >= 0; run = next_run_[run]) {
    const CellRun& squares = runs_[run];
    if (squares.row > box.last_row)
      continue;
    const int from = squares.first - box.first_col, to = squares.last - 1 - box.first_col;
    const uint64_t columns = ((uint64_t{2} << to) - 1) & ~((uint64_t{1} << from) - 1);
    shape.rows[squares.row - box.first_row] |= row_span(generation, squares.row, box.first_col, shape.width) & columns;
  }
  int population = 0;
  for (int r = 0; r < shape.height; ++r)
    population += std::popcount(shape.rows[r]);
  return population >= OBJECT_MIN_CELLS && population <= OBJECT_MAX_CELLS;
}

void ObjectFinder::examine(const Shape& shape) {
  const uint64_t hash = shape.hash();
  if (const int slot = slot_of(hash); slot >= 0) {
    if (seen_sighting_[slot] >= 0)
      ++sightings_[seen_sighting_[slot]].count;
    return;
  }
  if (seen_count_ >= SEEN_SLOTS / 2)
    return;
  follow_from(shape, 0, 0);
  run_alone();
}

void ObjectFinder::follow_from(const Shape& shape, int top, int left) {
  phase_shapes_.clear();
  phase_shapes_.push_back(shape);
  follow_top_ = top;
  follow_left_ = left;
  followed_ = 0;
  following_ = true;
}

void ObjectFinder::settle() {
  if (following_)
    run_alone();
}

// The object followed, run again from its first phase, placed in the
// middle of the grid.
void ObjectFinder::run_alone() {
  const Shape shape = phase_shapes_[0];
  const int top = GRID_ROWS / 2 - shape.height / 2, left = GRID_COLS / 2 - shape.width / 2;
  follow_from(shape, top, left);
  engine_.start(genes_);
  for (int r = 0; r < shape.height; ++r)
    for (uint64_t bits = shape.rows[r]; bits != 0; bits &= bits - 1)
      engine_.seed(static_cast<int16_t>(top + r), static_cast<int16_t>(left + std::countr_zero(bits)));
  engine_.step(); // generation 0: the object as it was
  for (int row = alone_first_; row <= alone_last_; ++row)
    std::fill(std::begin(alone_.words[row]), std::end(alone_.words[row]), uint64_t{0});
  alone_first_ = top;
  alone_last_ = top + shape.height - 1;
  for (int r = 0; r < shape.height; ++r) {
    const int shift = left % 64, word = left / 64;
    alone_.words[top + r][word] |= shape.rows[r] << shift;
    if (shift != 0 && word + 1 < GRID_WORDS)
      alone_.words[top + r][word + 1] |= shape.rows[r] >> (64 - shift);
  }
  while (following_) {
    engine_.step();
    // An object grows by at most a cell a side a generation.
    engine_.take_decided(alone_);
    alone_first_ = std::max(alone_first_ - 1, 0);
    alone_last_ = std::min(alone_last_ + 1, GRID_ROWS - 1);
    follow(alone_, alone_first_, alone_last_);
  }
}

void ObjectFinder::follow(const GridBits& cells, int first_row, int last_row) {
  const int generation = ++followed_;
  const CellBox box = cells.box(first_row, last_row);
  if (box.empty() || box.height() > OBJECT_MAX_SIDE || box.width() > OBJECT_MAX_SIDE)
    return finish(0, 0, 0);
  const Shape now = shape_in(cells, box);
  if (now == phase_shapes_[0]) {
    const int dx = box.first_col - follow_left_, dy = box.first_row - follow_top_;
    if (dx != 0 || dy != 0) {
      ++census_.ships;
      if (census_.ship_period == 0 || generation < census_.ship_period) {
        census_.ship_period = generation;
        census_.ship_dx = dx;
        census_.ship_dy = dy;
      }
    } else if (generation > 1) {
      ++census_.oscillators;
      census_.oscillator_period = std::max(census_.oscillator_period, generation);
    }
    return finish(generation, dx, dy);
  }
  if (generation == OBJECT_MAX_PERIOD)
    return finish(0, 0, 0);
  phase_shapes_.push_back(now);
}

void ObjectFinder::finish(int period, int dx, int dy) {
  following_ = false;
  // An object that came back is known in each of its phases; one that did
  // not only as it was (what it became may still turn into something).
  const int sighting = period == 0 ? -1 : sighting_of(period, dx, dy);
  if (sighting >= 0)
    ++sightings_[sighting].count;
  for (int phase = 0; phase < std::max(period, 1); ++phase)
    remember(phase_shapes_[phase].hash(), sighting);
}
