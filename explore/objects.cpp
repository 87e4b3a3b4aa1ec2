#include "explore/grid_summary.h"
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

namespace {

// The cells within two columns of a row's cells (bit 255, past the grid,
// may come out set: the survey only keeps cells that are alive).
void widen(const uint64_t* row, uint64_t* out) {
  for (int word = 0; word < GRID_WORDS; ++word) {
    const uint64_t w = row[word];
    const uint64_t before = word > 0 ? row[word - 1] : 0, after = word + 1 < GRID_WORDS ? row[word + 1] : 0;
    out[word] = w | w << 1 | w << 2 | w >> 1 | w >> 2 | before >> 63 | before >> 62 | after << 63 | after << 62;
  }
}

} // namespace

void ObjectFinder::survey(const GridBits& generation) {
  unvisited_ = generation;
  for (int row = 0; row < GRID_ROWS; ++row) {
    for (int word = 0; word < GRID_WORDS; ++word) {
      while (const uint64_t left = unvisited_.words[row][word]) {
        // The object of this cell: grown from it, rows of words at a time,
        // by the unvisited cells within two rows and columns of the cells
        // found last, until none is left.
        const uint64_t seed = left & (~left + 1);
        unvisited_.words[row][word] &= ~seed;
        frontier_.words[row][word] = seed;
        object_.words[row][word] = seed;
        int first = row, last = row, object_first = row, object_last = row;
        while (first <= last) {
          for (int r = first; r <= last; ++r)
            widen(frontier_.words[r], widened_.words[r]);
          const int grow_first = std::max(first - 2, 0), grow_last = std::min(last + 2, GRID_ROWS - 1);
          int next_first = GRID_ROWS, next_last = -1;
          for (int r = grow_first; r <= grow_last; ++r) {
            bool any = false;
            for (int k = 0; k < GRID_WORDS; ++k) {
              uint64_t near = 0;
              for (int from = std::max(r - 2, first); from <= std::min(r + 2, last); ++from)
                near |= widened_.words[from][k];
              grown_[r - grow_first][k] = near & unvisited_.words[r][k];
              any |= grown_[r - grow_first][k] != 0;
            }
            if (any) {
              next_first = std::min(next_first, r);
              next_last = r;
            }
          }
          for (int r = first; r <= last; ++r)
            std::fill(std::begin(frontier_.words[r]), std::end(frontier_.words[r]), uint64_t{0});
          for (int r = next_first; r <= next_last; ++r)
            for (int k = 0; k < GRID_WORDS; ++k) {
              const uint64_t g = grown_[r - grow_first][k];
              unvisited_.words[r][k] &= ~g;
              object_.words[r][k] |= g;
              frontier_.words[r][k] = g;
            }
          first = next_first;
          last = next_last;
          object_first = std::min(object_first, first);
          object_last = std::max(object_last, last);
        }
        const GridSummary object = grid_summary_rows(object_, object_, object_first, object_last);
        if (object.population >= OBJECT_MIN_CELLS && object.population <= OBJECT_MAX_CELLS &&
            object.box.height() <= OBJECT_MAX_SIDE && object.box.width() <= OBJECT_MAX_SIDE)
          examine(shape_in(object_, object.box));
        for (int r = object_first; r <= object_last; ++r)
          std::fill(std::begin(object_.words[r]), std::end(object_.words[r]), uint64_t{0});
      }
    }
  }
}

// Runs the object alone, placed in the middle of the grid.
void ObjectFinder::examine(const Shape& shape) {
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
    // An object grows by at most a cell a side a generation.
    engine_.take_decided(alone_);
    alone_first_ = std::max(alone_first_ - 1, 0);
    alone_last_ = std::min(alone_last_ + 1, GRID_ROWS - 1);
    const GridSummary summary = grid_summary_rows(alone_, alone_, alone_first_, alone_last_);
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
