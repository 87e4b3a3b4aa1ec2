/*
 * Turns an object's phases into one text that is the same whatever phase or orientation it was met
 * in, and parses such text back. A single offset transform permutes neighbour bits to find the
 * symmetries that leave a rule's genes alone, and turns both shapes and shifts, so symmetry t
 * means the same in all three uses. A mask like the one rule_symmetries returns tells object_code
 * which orientations to try on each phase before it writes the least shape. object_code_read works
 * from the text alone, without rebuilding a shape.
 */
#include "explore/object_codes.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>

namespace {

// A neighbour's bit in a gene number, by its offset from the cell.
constexpr struct {
  // The bits run clockwise from the north-west, so a quarter turn clockwise moves each two places
  // down, with 2 and 1 wrapping round to 128 and 64.
  int row, col, bit;
} NEIGHBOURS[8] = {{-1, -1, 128}, {-1, 0, 64}, {-1, 1, 32}, {0, 1, 16}, {1, 1, 8}, {1, 0, 4}, {1, -1, 2}, {0, -1, 1}};

// An offset under symmetry t: the column mirrored when t >= 4, then t % 4
// quarter turns clockwise (north becomes east).
constexpr void transform(int t, int& row, int& col) {
  if (t >= 4)
    col = -col;
  for (int turn = 0; turn < t % 4; ++turn) {
    const int r = row;
    row = col;
    col = -r;
  }
}

// Declared ahead for gene_transforms; the body must still come before TRANSFORMS, whose table is
// evaluated at compile time.
constexpr int gene_transformed(int gene, int t);

// Each gene under each symmetry, worked out once.
struct GeneTransforms {
  // A byte is enough, since the eight neighbour bits add up to at most 255.
  uint8_t of[8][GENE_COUNT];
};
constexpr GeneTransforms gene_transforms() {
  GeneTransforms table{};
  for (int t = 0; t < 8; ++t)
    for (int gene = 0; gene < GENE_COUNT; ++gene)
      table.of[t][gene] = static_cast<uint8_t>(gene_transformed(gene, t));
  return table;
}

// Moves each set neighbour bit to the place its offset lands on: gene 192 (north-west and north)
// under t = 1 gives 32 + 16 = 48.
constexpr int gene_transformed(int gene, int t) {
  int out = 0;
  for (const auto& n : NEIGHBOURS)
    if (gene & n.bit) {
      int row = n.row, col = n.col;
      transform(t, row, col);
      for (const auto& m : NEIGHBOURS)
        if (m.row == row && m.col == col)
          out |= m.bit;
    }
  return out;
}

bool shape_before(const Shape& a, const Shape& b) {
  if (a.height != b.height)
    return a.height < b.height;
  if (a.width != b.width)
    return a.width < b.width;
  return std::lexicographical_compare(a.rows, a.rows + a.height, b.rows, b.rows + b.height);
}

int cells_of(const Shape& shape) {
  int cells = 0;
  for (int r = 0; r < shape.height; ++r)
    cells += std::popcount(shape.rows[r]);
  return cells;
}

// The whole text must be the number: from_chars stops quietly at the first character it can't use,
// so "12x" is caught only by comparing the end.
template <typename Number> bool number_from(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

} // namespace

const char* object_kind_name(ObjectKind kind) {
  switch (kind) {
  case ObjectKind::STILL_LIFE:
    return "still life";
  case ObjectKind::OSCILLATOR:
    return "oscillator";
  case ObjectKind::SPACESHIP:
    break;
  }
  return "spaceship";
}

int rule_symmetries(const RuleGenes& genes) {
  static constexpr GeneTransforms TRANSFORMS = gene_transforms();
  // The identity holds for every rule, so bit 0 is set untested and the mask is never empty.
  int mask = 1;
  for (int t = 1; t < 8; ++t) {
    bool same = true;
    for (int gene = 0; gene < GENE_COUNT && same; ++gene)
      same = genes[gene] == genes[TRANSFORMS.of[t][gene]];
    mask |= same ? 1 << t : 0;
  }
  return mask;
}

Shape shape_transformed(const Shape& shape, int t) {
  // Cell (r, c) is the offset (r, c) from the top-left; the box's corners
  // bound where the cells go.
  int min_row = 0, min_col = 0;
  const int corners[4][2] = {{0, 0}, {0, shape.width - 1}, {shape.height - 1, 0}, {shape.height - 1, shape.width - 1}};
  for (const auto& corner : corners) {
    int row = corner[0], col = corner[1];
    transform(t, row, col);
    // Corner (0, 0) stays put, so the minimum is zero or negative: 2 rows by 3 columns under t = 1
    // send (1, 2) to (2, -1), and subtracting -1 brings column -1 back to 0.
    min_row = std::min(min_row, row);
    min_col = std::min(min_col, col);
  }
  Shape out;
  const bool turned = t % 2 == 1;
  out.height = turned ? shape.width : shape.height;
  out.width = turned ? shape.height : shape.width;
  for (int r = 0; r < shape.height; ++r)
    for (uint64_t bits = shape.rows[r]; bits != 0; bits &= bits - 1) {
      int row = r, col = std::countr_zero(bits);
      transform(t, row, col);
      out.rows[row - min_row] |= uint64_t{1} << (col - min_col);
    }
  return out;
}

// Needs at least one phase and one symmetry in the mask, or there is no least shape to write.
ObjectCode object_code(std::span<const Shape> phases, int period, int dx, int dy, int symmetries) {
  Shape least;
  int least_t = -1;
  for (const Shape& phase : phases)
    for (int t = 0; t < 8; ++t)
      if (symmetries >> t & 1) {
        const Shape shape = shape_transformed(phase, t);
        if (least_t < 0 || shape_before(shape, least)) {
          least = shape;
          least_t = t;
        }
      }
  ObjectCode code;
  // The shift is tested first, so an object that moves every generation is a spaceship although
  // its period is 1.
  code.kind = dx != 0 || dy != 0 ? ObjectKind::SPACESHIP : period == 1 ? ObjectKind::STILL_LIFE : ObjectKind::OSCILLATOR;
  code.period = period;
  code.dx = dx;
  code.dy = dy;
  // The shift turns with the shape, rows first: dx = 1, dy = 1 under t = 1 becomes dx = -1, dy =
  // 1.
  transform(least_t, code.dy, code.dx);
  code.cells = cells_of(least);
  char head[64];
  if (code.kind == ObjectKind::SPACESHIP)
    std::snprintf(head, sizeof head, "m%d_%d_%d_", period, code.dx, code.dy);
  else if (code.kind == ObjectKind::OSCILLATOR)
    std::snprintf(head, sizeof head, "p%d_", period);
  else
    std::snprintf(head, sizeof head, "s_");
  code.code = head;
  for (int r = 0; r < least.height; ++r) {
    char row[24];
    // An empty row inside the shape is written as 0, which keeps the rows below it in place.
    std::snprintf(row, sizeof row, "%s%llx", r ? "." : "", static_cast<unsigned long long>(least.rows[r]));
    code.code += row;
  }
  return code;
}

std::optional<ObjectCode> object_code_read(std::string_view text) {
  ObjectCode code{std::string(text), ObjectKind::STILL_LIFE, 1, 0, 0, 0};
  std::vector<std::string_view> parts;
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find('_', at);
    parts.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos)
      break;
    at = end + 1;
  }
  if (parts.size() < 2 || parts[0].empty())
    return std::nullopt;
  const char kind = parts[0][0];
  const std::string_view period = parts[0].substr(1);
  bool good;
  if (kind == 's')
    good = parts.size() == 2 && period.empty();
  else if (kind == 'p')
    good = parts.size() == 2 && number_from(period, code.period) && code.period >= 2;
  else
    good = kind == 'm' && parts.size() == 4 && number_from(period, code.period) && code.period >= 1 &&
           number_from(parts[1], code.dx) && number_from(parts[2], code.dy) && (code.dx != 0 || code.dy != 0);
  // A still life passes with the period 1 set at the start.
  if (!good || code.period > OBJECT_MAX_PERIOD)
    return std::nullopt;
  code.kind = kind == 's' ? ObjectKind::STILL_LIFE : kind == 'p' ? ObjectKind::OSCILLATOR : ObjectKind::SPACESHIP;
  const std::string_view rows = parts.back();
  int height = 0;
  for (std::size_t at = 0;; ++height) {
    const std::size_t end = rows.find('.', at);
    const std::string_view row = rows.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    uint64_t bits;
    const auto [stop, error] = std::from_chars(row.data(), row.data() + row.size(), bits, 16);
    if (row.empty() || error != std::errc() || stop != row.data() + row.size())
      return std::nullopt;
    code.cells += std::popcount(bits);
    if (end == std::string_view::npos)
      break;
    at = end + 1;
  }
  // The loop leaves before counting the last row, so height is one less than the number of rows.
  if (height + 1 > OBJECT_MAX_SIDE)
    return std::nullopt;
  return code;
}
