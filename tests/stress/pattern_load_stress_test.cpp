// The pattern loader on files far beyond anything the program ships with: it
// reads any length in one pass through its fixed line buffer, and it never
// lists more cells than the update list holds.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/generation.h"
#include "engine/grid.h"
#include "engine/lists.h"
#include "patternui/pattern_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/engine_fixture.h"
#include "tests/stress/allocation_meter.h"

namespace {

constexpr std::size_t BIG_FILE_BYTES = 20u << 20;

class PatternLoadStress : public EngineTest {
protected:
  std::string path(const std::string& name) const { return (dir_.path() / name).string(); }

  static int cells_with_next() {
    int marked = 0;
    for (int16_t row = 0; row < GRID_ROWS; ++row)
      for (int16_t col = 0; col < GRID_COLS; ++col) marked += grid_next_state(row, col);
    return marked;
  }

  TempDir dir_;
};

// A glider, then about 20 MB of cell lines (every one longer than the
// buffer) placed far below the grid, then two cells: only a reader that gets
// through the whole file, piece by piece, finds the last block.
void write_big_file(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "#D twenty megabytes\n#N\n#P -1 -1\n.*.\n..*\n***\n#P 0 32767\n";
  const std::string line = std::string(999, '*') + "\n";
  for (std::size_t written = 0; written < BIG_FILE_BYTES; written += line.size()) out << line;
  out << "#P 10 10\n**\n";
}

TEST_F(PatternLoadStress, TwentyMegabytesLoadInOnePassWithoutAllocating) {
  const std::string big = path("BIG.LIF");
  const std::string small = path("SMALL.LIF");
  write_big_file(big);
  std::ofstream(small) << "#P 0 0\n*\n";

  Allocations small_load;
  {
    AllocationMeter meter;
    PatternFile().load(small);
    small_load = meter.taken();
  }
  generation_begin_seeding(chromosome);
  Allocations big_load;
  uint16_t count = 0;
  {
    AllocationMeter meter;
    count = PatternFile().load(big);
    big_load = meter.taken();
  }

  EXPECT_EQ(count, 7);
  const std::vector<Cell> expected = {{99, 127}, {100, 128}, {101, 126}, {101, 127}, {101, 128},
                                      {110, 137}, {110, 138}};
  EXPECT_EQ(cells_with_next(), 7);
  for (auto [row, col] : expected) EXPECT_EQ(grid_next_state(row, col), 1) << row << "," << col;

  // Memory does not follow the file's size: the same allocations as for a
  // one-line file (where malloc is seen: the C library's FILE and its
  // buffer), and without malloc in sight none at all.
  EXPECT_EQ(big_load.count, small_load.count);
  EXPECT_EQ(big_load.peak_bytes, small_load.peak_bytes);
  if (!allocation_meter_sees_malloc()) {
    EXPECT_EQ(big_load.count, 0u);
  }
}

// 100 blocks of 2,000 cells over the same place: 200,000 accepted "*", of
// which the update list takes exactly its capacity; the rest are skipped and
// not counted, and the generation that follows runs on the full list.
TEST_F(PatternLoadStress, TwoHundredThousandOverlappingCellsFillTheListExactly) {
  std::string block = "#P -20 -25\n";
  for (int row = 0; row < 50; ++row) block += std::string(40, '*') + "\n";
  std::string text;
  for (int i = 0; i < 100; ++i) text += block;
  std::ofstream(path("PILE.LIF")) << text;

  const uint16_t count = PatternFile().load(path("PILE.LIF"));
  EXPECT_EQ(count, LIST_CAPACITY);
  EXPECT_EQ(list_index(UPDATE_LIST), LIST_CAPACITY);
  EXPECT_EQ(cells_with_next(), 2000);
  EXPECT_EQ(grid_next_state(75, 107), 1); // the block's corners
  EXPECT_EQ(grid_next_state(124, 146), 1);
  EXPECT_EQ(grid_next_state(74, 107), 0); // and just outside them
  EXPECT_EQ(grid_next_state(124, 147), 0);

  list_set_list_end(UPDATE_LIST);
  set_life(chromosome);
  generation_step(chromosome);
  EXPECT_EQ(live_cells().size(), 2000u);
  EXPECT_LE(list_index(CANDIDATE_LIST), LIST_CAPACITY);
  EXPECT_LE(list_end(UPDATE_LIST), LIST_CAPACITY);
}

} // namespace
