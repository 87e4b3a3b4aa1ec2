// The engine an exploration drives: one whole automaton on the grid of the
// program, with its bounded edge and its rule semantics, stepped without
// drawing. Several can live in one process, one per thread and more.
#pragma once

#include <cstdint>

#include "engine/bit_engine.h"
#include "explore/families.h"
#include "explore/grid_bits.h"
#include "explore/grid_summary.h"

class SoupEngine {
public:
  // An empty grid under the rule.
  void start(const RuleGenes& genes);
  // Before the first step: the interior cell is set up alive.
  void seed(int16_t row, int16_t col) { engine_.decide_alive(row, col); }
  // One generation; the first after the set-up is generation 0. Returns its
  // population.
  int step() { return engine_.step(genes_.data(), used_, 0, BitDraw::NONE); }
  // The rows in which the last generation decided words (none when first
  // is past last): outside them no cell changed.
  int first_decided() const { return engine_.first_decided(); }
  int last_decided() const { return engine_.last_decided(); }
  // Brings `bits`, which holds the generation before, to the current one
  // (grid_summary.h).
  GridChanges take_decided(GridBits& bits) const { return take_rows(first_decided(), last_decided(), bits, bits); }
  // Brings rows first_row to last_row of `bits` to the current generation,
  // compared with `before`, the generation before in those rows, which
  // must hold every row the last generation decided.
  GridChanges take_rows(int first_row, int last_row, const GridBits& before, GridBits& bits) const {
    return grid_take_rows(engine_.alive_words(), BitEngine::ALIVE_STRIDE, first_row, last_row, before, bits);
  }

private:
  BitEngine engine_;
  RuleGenes genes_{};
  int16_t used_[GENE_COUNT]{};
};
