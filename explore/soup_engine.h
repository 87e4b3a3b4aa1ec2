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
  // The generation now current.
  void read(GridBits& bits) const;
  // The rows in which the last generation decided words (none when first
  // is past last).
  int first_decided() const { return engine_.first_decided(); }
  int last_decided() const { return engine_.last_decided(); }
  // The last generation decided a word of the row.
  bool decided(int row) const { return engine_.decided_words()[row] != 0; }
  // Brings `bits`, which holds the generation before, to the current one
  // through the words the engine decided (grid_summary.h).
  GridChanges take_decided(GridBits& bits) const { return take_decided(bits, bits); }
  // The same where `bits` holds the generation before only in the rows the
  // engine did not decide, `before` in those it did.
  GridChanges take_decided(const GridBits& before, GridBits& bits) const {
    return grid_take_decided(engine_.alive_words(), BitEngine::ALIVE_STRIDE, engine_.decided_words(),
                             engine_.first_decided(), engine_.last_decided(), before, bits);
  }

private:
  BitEngine engine_;
  RuleGenes genes_{};
  int16_t used_[GENE_COUNT]{};
};
