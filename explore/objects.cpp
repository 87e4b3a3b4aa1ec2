#include "explore/objects.h"

#include <algorithm>

#include "explore/object_codes.h"

namespace {

// Room for the hashes of every object a rule's soups show; once half full,
// objects not seen yet are left alone, which bounds the work per rule.
constexpr int SEEN_SLOTS = 16384;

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

ObjectFinder::ObjectFinder() : seen_(SEEN_SLOTS), seen_sighting_(SEEN_SLOTS) {
  stack_.reserve(GRID_CELLS);
  cells_.reserve(GRID_CELLS);
  phases_.reserve(OBJECT_MAX_PERIOD + 1);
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

void ObjectFinder::survey(const GridBits& generation) {
  unvisited_ = generation;
  for (int row = 0; row < GRID_ROWS; ++row) {
    for (int word = 0; word < GRID_WORDS; ++word) {
      while (const uint64_t left = unvisited_.words[row][word]) {
        const int col = word * 64 + std::countr_zero(left);
        // The object of this cell, by a search over the cells within two
        // of each; its cells are kept while it is small enough to examine.
        CellBox box;
        stack_.clear();
        cells_.clear();
        stack_.push_back({static_cast<int16_t>(row), static_cast<int16_t>(col)});
        unvisited_.reset(row, col);
        while (!stack_.empty()) {
          const Cell cell = stack_.back();
          stack_.pop_back();
          cells_.push_back(cell);
          box.first_row = std::min<int>(box.first_row, cell.row);
          box.last_row = std::max<int>(box.last_row, cell.row);
          box.first_col = std::min<int>(box.first_col, cell.col);
          box.last_col = std::max<int>(box.last_col, cell.col);
          for (int r = std::max(cell.row - 2, 0); r <= std::min(cell.row + 2, GRID_ROWS - 1); ++r)
            for (int c = std::max(cell.col - 2, 0); c <= std::min(cell.col + 2, GRID_COLS - 1); ++c)
              if (unvisited_.alive(r, c)) {
                unvisited_.reset(r, c);
                stack_.push_back({static_cast<int16_t>(r), static_cast<int16_t>(c)});
              }
        }
        const int cells = static_cast<int>(cells_.size());
        if (cells >= OBJECT_MIN_CELLS && cells <= OBJECT_MAX_CELLS && box.height() <= OBJECT_MAX_SIDE &&
            box.width() <= OBJECT_MAX_SIDE)
          examine(box);
      }
    }
  }
}

// Runs the object in cells_ alone, placed in the middle of the grid.
void ObjectFinder::examine(const CellBox& box) {
  Shape shape;
  shape.height = box.height();
  shape.width = box.width();
  for (const Cell cell : cells_)
    shape.rows[cell.row - box.first_row] |= uint64_t{1} << (cell.col - box.first_col);
  const uint64_t hash = shape.hash();
  if (const int slot = slot_of(hash); slot >= 0) {
    if (seen_sighting_[slot] >= 0)
      ++sightings_[seen_sighting_[slot]].count;
    return;
  }
  if (seen_count_ >= SEEN_SLOTS / 2)
    return;

  const int top = GRID_ROWS / 2 - shape.height / 2, left = GRID_COLS / 2 - shape.width / 2;
  engine_.start(genes_);
  for (const Cell cell : cells_)
    engine_.seed(static_cast<int16_t>(top + cell.row - box.first_row),
                 static_cast<int16_t>(left + cell.col - box.first_col));
  engine_.step(); // generation 0: the object as it was
  phases_.clear();
  phases_.push_back(hash);
  phase_shapes_.clear();
  phase_shapes_.push_back(shape);
  const int period = come_back(shape, top, left);
  // An object that came back is known in each of its phases; one that did
  // not only as it was (what it became may still turn into something).
  if (period == 0)
    phases_.resize(1);
  const int sighting = period == 0 ? -1 : sighting_of(period, shift_dx_, shift_dy_);
  if (sighting >= 0)
    ++sightings_[sighting].count;
  for (const uint64_t phase : phases_)
    remember(phase, sighting);
}

int ObjectFinder::come_back(const Shape& shape, int top, int left) {
  for (int period = 1; period <= OBJECT_MAX_PERIOD; ++period) {
    engine_.step();
    engine_.read(alone_);
    const GridSummary summary = grid_summary(alone_, empty_);
    if (summary.population == 0 || summary.box.height() > OBJECT_MAX_SIDE ||
        summary.box.width() > OBJECT_MAX_SIDE)
      return 0;
    const Shape now = shape_in(alone_, summary.box);
    if (now == shape) {
      const int dx = summary.box.first_col - left, dy = summary.box.first_row - top;
      shift_dx_ = dx;
      shift_dy_ = dy;
      if (dx != 0 || dy != 0) {
        ++census_.ships;
        if (census_.ship_period == 0 || period < census_.ship_period) {
          census_.ship_period = period;
          census_.ship_dx = dx;
          census_.ship_dy = dy;
        }
      } else if (period > 1) {
        ++census_.oscillators;
        census_.oscillator_period = std::max(census_.oscillator_period, period);
      }
      return period;
    }
    phases_.push_back(now.hash());
    phase_shapes_.push_back(now);
  }
  return 0;
}
