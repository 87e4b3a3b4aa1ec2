// The engine an exploration drives: one whole automaton on the grid of the
// program, with its bounded edge and its rule semantics, stepped without
// drawing. Several can live in one process, one per thread and more.
#pragma once

#include <cstdint>

#include "engine/bit_engine.h"
#include "explore/families.h"
#include "explore/grid_bits.h"

class SoupEngine {
public:
  // An empty grid under the rule.
  void start(const RuleGenes& genes);
  // Before the first step: the interior cell is set up alive.
  void seed(int16_t row, int16_t col) { engine_.decide_alive(row, col); }
  // One generation; the first after the set-up is generation 0. Returns its
  // population.
  int step() { return engine_.step(genes_.data(), used_, 0, BitDraw::NONE); }
  // The generation now current.
  void read(GridBits& bits) const;

private:
  BitEngine engine_;
  RuleGenes genes_{};
  int16_t used_[GENE_COUNT]{};
};
