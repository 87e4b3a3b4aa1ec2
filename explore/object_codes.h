// Canonical codes of objects: the same object in any phase, position and
// orientation has the same code, where the orientations are those the
// rule itself treats alike (all eight for an isotropic rule, fewer for
// others, so that a rule that is not isotropic keeps mirror images apart).
//
// A code is the kind, the period, for a spaceship its shift, and the
// least of the object's shapes (over its phases and the rule's symmetries:
// fewest rows, then fewest columns, then the rows as numbers from the
// top), each row in hexadecimal (bit j for column j), rows split by '.':
//   s_ROWS          a still life            s_3.3      the block
//   pP_ROWS         an oscillator of period P  p2_7    the blinker
//   mP_DX_DY_ROWS   a spaceship of period P moving DX east, DY south
//                   (in the orientation of its least shape)
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "explore/families.h"
#include "explore/objects.h"

enum class ObjectKind { STILL_LIFE, OSCILLATOR, SPACESHIP };

const char* object_kind_name(ObjectKind kind);

// The eight symmetries of the square, as bits of a mask: bit 0 the
// identity, 1 to 3 quarter turns clockwise, 4 to 7 the mirror of column
// order followed by 0 to 3 quarter turns.
constexpr int ALL_SYMMETRIES = 0xFF;
// Those under which the rule gives the same genes to turned or mirrored
// neighbourhoods.
int rule_symmetries(const RuleGenes& genes);

// The shape under symmetry `t` (0 to 7), top-left at (0, 0).
Shape shape_transformed(const Shape& shape, int t);

struct ObjectCode {
  std::string code;
  ObjectKind kind;
  int period, dx, dy, cells; // cells: of the least shape
};

// The code of an object whose phases (one for each generation of its
// period, in order) are these shapes, and which moves (dx, dy) a period.
ObjectCode object_code(std::span<const Shape> phases, int period, int dx, int dy, int symmetries);

// What a code says; nothing when it is none object_code writes.
std::optional<ObjectCode> object_code_read(std::string_view code);
