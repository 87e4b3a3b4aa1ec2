// The yardstick for the engine: a plain stepper that decides every interior
// cell from its gene each generation, on two byte planes, with the same
// neighbourhood weights and the same reading of the gene behaviour codes.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/chromosome.h"
#include "engine/grid.h"

class FullScan {
public:
  void seed(const std::vector<std::pair<int16_t, int16_t>>& cells) {
    now_.fill(0);
    next_.fill(0);
    for (auto [row, col] : cells)
      now_[row * GRID_COLS + col] = 1;
  }

  // One generation under this rule; returns the cells alive after it.
  int step(const std::array<int16_t, GENE_COUNT>& rule) {
    // The next state of each gene for a dead and a live cell, so the scan
    // itself neither branches nor decodes behaviour codes.
    std::array<uint8_t, 2 * GENE_COUNT> next_state;
    for (int gene = 0; gene < GENE_COUNT; ++gene) {
      int16_t code = rule[gene];
      next_state[2 * gene] = code == BEHAVIOUR_ON || code == BEHAVIOUR_FLIP;
      next_state[2 * gene + 1] = code == BEHAVIOUR_ON || code == BEHAVIOUR_KEEP;
    }
    constexpr int N = -GRID_COLS, S = GRID_COLS;
    int count = 0;
    for (int row = 1; row < GRID_ROWS - 1; ++row) {
      for (int col = 1; col < GRID_COLS - 1; ++col) {
        const uint8_t* c = now_.data() + row * GRID_COLS + col;
        int gene = c[N - 1] << 7 | c[N] << 6 | c[N + 1] << 5 | c[1] << 4 | c[S + 1] << 3 |
                   c[S] << 2 | c[S - 1] << 1 | c[-1];
        uint8_t live = next_state[2 * gene + *c];
        next_[row * GRID_COLS + col] = live;
        count += live;
      }
    }
    std::swap(now_, next_);
    return count;
  }

private:
  std::array<uint8_t, GRID_CELLS> now_{}, next_{};
};
