// A fresh engine for every test: empty lists with index and end 0, a clear
// grid, chromosome 0 allocated and all off, the normal view, a blank frame.
#pragma once

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/chromosome.h"
#include "engine/engine_select.h"
#include "engine/generation.h"
#include "engine/grid.h"
#include "engine/lists.h"
#include "platform/front/backend.h"
#include "screen/view.h"
#include "tests/support/conway.h"

using Cell = std::pair<int16_t, int16_t>;

inline void set_all(int16_t chromosome, int16_t code) {
  for (int gene = 0; gene < GENE_COUNT; ++gene)
    chromosome_set_gene_behaviour(chromosome, gene, code);
}

class EngineTest : public testing::Test {
protected:
  int16_t chromosome = -1;

  void SetUp() override {
    platform_reset();
    view_select_normal();
    for (int16_t list : {UPDATE_LIST, CANDIDATE_LIST}) {
      list_start_new_list(list);
      list_set_list_end(list);
    }
    chromosome_reset_store();
    chromosome = chromosome_allocate();
    chromosome_fill_off(chromosome);
    generation_begin_seeding(chromosome);
  }

  // The seeding callers' part: each cell listed with CELL_NEXT, then the
  // update list closed.
  static void seed(const std::vector<Cell>& cells) {
    for (auto [row, col] : cells)
      grid_schedule_update(row, col, CELL_NEXT);
    list_set_list_end(UPDATE_LIST);
  }

  // The update list as seeding left it, entry by entry; it is closed first.
  static std::vector<Cell> listed() {
    list_set_list_end(UPDATE_LIST);
    list_reset_list_index(UPDATE_LIST);
    std::vector<Cell> cells;
    while (list_index(UPDATE_LIST) != list_end(UPDATE_LIST)) {
      Cell cell;
      list_next_update(cell.first, cell.second);
      cells.push_back(cell);
    }
    return cells;
  }

  // Every interior cell with chance 1 in `one_in`, drawn from `seed`.
  static std::vector<Cell> interior_soup(uint32_t seed, uint32_t one_in) {
    std::mt19937 random(seed);
    std::vector<Cell> cells;
    for (int16_t row = 1; row < GRID_ROWS - 1; ++row)
      for (int16_t col = 1; col < GRID_COLS - 1; ++col)
        if (random() % one_in == 0)
          cells.emplace_back(row, col);
    return cells;
  }

  static std::vector<Cell> live_cells() {
    std::vector<Cell> cells;
    for (int16_t row = 0; row < GRID_ROWS; ++row)
      for (int16_t col = 0; col < GRID_COLS; ++col)
        if (grid_is_alive(row, col))
          cells.emplace_back(row, col);
    return cells;
  }
};

// The same tests on each engine, named after it.
class EachEngineTest : public EngineTest, public testing::WithParamInterface<EngineKind> {
protected:
  void SetUp() override {
    engine_use(GetParam());
    EngineTest::SetUp();
  }
  void TearDown() override { engine_use(ENGINE_DEFAULT); }
};

inline std::string engine_test_name(const testing::TestParamInfo<EngineKind>& info) {
  return engine_name(info.param);
}

#define TESSORA_ON_EACH_ENGINE(suite)                                                              \
  INSTANTIATE_TEST_SUITE_P(Engines, suite, testing::Values(EngineKind::BITS, EngineKind::LISTS), \
                           engine_test_name)
