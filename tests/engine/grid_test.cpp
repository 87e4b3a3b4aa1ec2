#include <cstdint>

#include <gtest/gtest.h>

#include "engine/held_state.h"
#include "tests/support/engine_fixture.h"
#include "platform/frame.h"

namespace {

using GridTest = EngineTest;

TEST_F(GridTest, ModifyAndsAMaskWithBitSevenAndOrsAnyOther) {
  struct Case {
    uint8_t before, mask, after;
  } cases[] = {
      {0x00, 0x01, 0x01}, {0x02, 0x09, 0x0B}, {0x0F, 0xFE, 0x0E}, {0x03, 0xFD, 0x01},
      {0x05, 0xFB, 0x01}, {0x08, 0xFE, 0x08}, {0x0F, 0x80, 0x00}, {0x06, 0x00, 0x06},
  };
  for (Case c : cases) {
    grid_clear();
    grid_modify_cell(7, 9, c.before);
    grid_modify_cell(7, 9, c.mask);
    EXPECT_EQ(grid_cell_byte(7, 9), c.after) << int(c.before) << " with " << int(c.mask);
    EXPECT_EQ(grid_is_alive(7, 9), c.after & 1);
    EXPECT_EQ(grid_next_state(7, 9), (c.after >> 1) & 1);
    EXPECT_EQ(grid_is_queued(7, 9), (c.after >> 2) & 1);
  }
}

TEST_F(GridTest, NeighbourhoodIndexWeighsEachNeighbourAndNotTheCell) {
  struct Case {
    int16_t row, col; // relative to the cell
    uint8_t weight;
  } cases[] = {{-1, -1, 128}, {-1, 0, 64}, {-1, 1, 32}, {0, 1, 16},
               {1, 1, 8},     {1, 0, 4},   {1, -1, 2},  {0, -1, 1}};
  for (Case c : cases) {
    grid_clear();
    grid_modify_cell(50 + c.row, 60 + c.col, CELL_ALIVE);
    grid_modify_cell(50, 60, CELL_ALIVE | CELL_NEXT | CELL_HAS_LIVED);
    // Only bit 0 of a neighbour counts.
    grid_modify_cell(50 - c.row, 60 - c.col, CELL_NEXT | CELL_QUEUED | CELL_HAS_LIVED);
    EXPECT_EQ(grid_neighbourhood_index(50, 60), c.weight) << c.row << "," << c.col;
  }
  grid_clear();
  for (Case c : cases)
    grid_modify_cell(50 + c.row, 60 + c.col, CELL_ALIVE);
  EXPECT_EQ(grid_neighbourhood_index(50, 60), 255);
}

TEST_F(GridTest, NeighboursPastTheGridCountAsDead) {
  // Every cell next to the four corners alive; what lies beyond the edges
  // must not wrap round to the far side or the next row.
  for (int16_t row = 0; row < GRID_ROWS; ++row)
    for (int16_t col = 0; col < GRID_COLS; ++col)
      grid_modify_cell(row, col, CELL_ALIVE);
  struct Case {
    int16_t row, col;
    uint8_t index;
  } cases[] = {
      {0, 0, 16 + 8 + 4},          {0, 254, 4 + 2 + 1},         {199, 0, 64 + 32 + 16},
      {199, 254, 128 + 64 + 1},    {0, 100, 16 + 8 + 4 + 2 + 1}, {100, 0, 64 + 32 + 16 + 8 + 4},
      {100, 254, 128 + 64 + 4 + 2 + 1}, {-1, 100, 8 + 4 + 2},    {100, 255, 128 + 2 + 1},
  };
  for (Case c : cases)
    EXPECT_EQ(grid_neighbourhood_index(c.row, c.col), c.index) << c.row << "," << c.col;
}

TEST_F(GridTest, PositionsOutsideTheGridAreDeadAndNeverTouched) {
  const Cell outside[] = {{-1, 0}, {200, 0}, {0, -1}, {5, 255}, {300, 44}, {-32768, 32767}};
  for (auto [row, col] : outside) {
    grid_modify_cell(row, col, CELL_ALIVE);
    grid_schedule_update(row, col, CELL_NEXT);
    grid_enqueue_candidate(row, col);
    EXPECT_EQ(grid_cell_byte(row, col), 0);
    EXPECT_EQ(grid_is_alive(row, col), 0);
  }
  // A list keeps only low bytes, and a flat array would alias (5, 255) with
  // (6, 0): none of it may reach a cell of the grid.
  EXPECT_TRUE(live_cells().empty());
  EXPECT_EQ(grid_cell_byte(6, 0), 0);
  EXPECT_EQ(list_index(UPDATE_LIST), 0);
  EXPECT_EQ(list_index(CANDIDATE_LIST), 0);
}

TEST_F(GridTest, ScheduleListsTheCellThenAppliesTheMask) {
  grid_schedule_update(12, 34, CELL_NEXT);
  grid_schedule_update(12, 34, 0xFD);
  grid_schedule_update(13, 35, CELL_NEXT);
  EXPECT_EQ(list_index(UPDATE_LIST), 3);
  EXPECT_EQ(grid_next_state(12, 34), 0);
  EXPECT_EQ(grid_next_state(13, 35), 1);
  list_set_list_end(UPDATE_LIST);
  list_reset_list_index(UPDATE_LIST);
  const Cell expected[] = {{12, 34}, {12, 34}, {13, 35}};
  for (Cell want : expected) {
    Cell got;
    list_next_update(got.first, got.second);
    EXPECT_EQ(got, want);
  }
}

TEST_F(GridTest, EnqueueListsACellOnceWhileItIsQueued) {
  list_start_new_list(CANDIDATE_LIST);
  grid_enqueue_candidate(3, 4);
  grid_enqueue_candidate(3, 4);
  grid_enqueue_candidate(0, 0);
  EXPECT_EQ(list_index(CANDIDATE_LIST), 2);
  EXPECT_EQ(grid_is_queued(3, 4), 1);
  grid_modify_cell(3, 4, 0xFB);
  grid_enqueue_candidate(3, 4);
  EXPECT_EQ(list_index(CANDIDATE_LIST), 3);
}

TEST_F(GridTest, ShowCellDrawsLiveWhiteAndDeadBlueInEitherView) {
  struct Case {
    bool zoomed;
    int16_t row, col;
    uint16_t offset;
  } cases[] = {{false, 10, 20, 3220}, {true, 50, 64, 0}, {true, 51, 65, 642}};
  for (Case c : cases) {
    c.zoomed ? view_select_zoomed() : view_select_normal();
    grid_modify_cell(c.row, c.col, CELL_ALIVE);
    grid_show_cell(c.row, c.col);
    EXPECT_EQ(frame_load(c.offset), 31);
    grid_modify_cell(c.row, c.col, 0xFE);
    grid_show_cell(c.row, c.col);
    EXPECT_EQ(frame_load(c.offset), 1);
  }
}

// Each bit of a row's words against the cell it stands for; the bit past
// the last column is 0.
void expect_rows_as_cells(const char* when) {
  for (int16_t row = 0; row < GRID_ROWS; ++row) {
    uint64_t words[GRID_ROW_WORDS];
    grid_alive_row(row, words);
    for (int16_t col = 0; col < GRID_ROW_WORDS * 64; ++col)
      ASSERT_EQ(words[col / 64] >> (col % 64) & 1, col < GRID_COLS ? grid_is_alive(row, col) : 0)
          << when << ": row " << row << ", column " << col;
  }
}

TEST_F(GridTest, AliveRowGivesEachCellsAliveBitInItsColumnsBit) {
  // On the cell bytes: the word edges, both ends of a row, the ring, and
  // cells whose other bits are set but not CELL_ALIVE.
  const Cell alive[] = {{0, 0},  {0, 254}, {7, 63},    {7, 64},   {7, 127}, {7, 128},
                        {7, 191}, {7, 192}, {7, 253},   {100, 1},  {199, 0}, {199, 254}};
  for (auto [row, col] : alive)
    grid_modify_cell(row, col, CELL_ALIVE | CELL_HAS_LIVED);
  grid_modify_cell(8, 5, CELL_NEXT | CELL_QUEUED | CELL_HAS_LIVED);
  grid_modify_cell(6, 254, CELL_NEXT);
  expect_rows_as_cells("written cells");
  uint64_t words[GRID_ROW_WORDS];
  grid_alive_row(7, words);
  EXPECT_EQ(words[0], uint64_t{1} << 63);
  EXPECT_EQ(words[1], 1u | uint64_t{1} << 63);
  EXPECT_EQ(words[2], 1u | uint64_t{1} << 63);
  EXPECT_EQ(words[3], 1u | uint64_t{1} << 61);
  for (const int16_t outside : {int16_t{-1}, GRID_ROWS, int16_t{-32768}}) {
    grid_alive_row(outside, words);
    for (const uint64_t word : words)
      EXPECT_EQ(word, 0u) << "row " << outside;
  }
}

using AliveRowTest = EachEngineTest;

// A soup run on each engine, read after every generation; the bit engine
// keeps the state while it is read.
TEST_P(AliveRowTest, FollowsTheEngineAndLeavesItsStateWhereItIs) {
  set_life(chromosome);
  seed(interior_soup(7, 3));
  for (int generation = 0; generation < 12; ++generation) {
    generation_step(chromosome);
    const bool held = held_detail::bits_hold;
    expect_rows_as_cells(("generation " + std::to_string(generation)).c_str());
    EXPECT_EQ(held_detail::bits_hold, held);
    EXPECT_EQ(held, GetParam() == EngineKind::BITS);
  }
}

// The words a generation changed, as the engine tells them: every word
// that differs from the grid before is among them, and they read as the
// rows do. Only one generation of the bit engine, and nothing else, can be
// told; an edit in between, or the lists engine, cannot.
TEST_P(AliveRowTest, TellsTheWordsEachGenerationChanged) {
  set_life(chromosome);
  seed(interior_soup(7, 3));
  uint64_t before[GRID_ROWS][GRID_ROW_WORDS];
  int told = 0;
  for (int generation = 0; generation < 40; ++generation) {
    SCOPED_TRACE(generation);
    for (int16_t row = 0; row < GRID_ROWS; ++row)
      grid_alive_row(row, before[row]);
    const uint32_t mark = grid_alive_mark();
    const bool edit = generation % 10 == 5;
    if (edit)
      grid_modify_cell(100, 100, CELL_ALIVE);
    generation_step(chromosome);
    GridAliveChanges changes;
    if (!grid_alive_changes(mark, changes))
      continue;
    ++told;
    EXPECT_FALSE(edit);
    for (int16_t row = 0; row < GRID_ROWS; ++row) {
      uint64_t now[GRID_ROW_WORDS];
      grid_alive_row(row, now);
      const unsigned words = row >= changes.first_row && row <= changes.last_row ? changes.row_words[row] : 0;
      for (int word = 0; word < GRID_ROW_WORDS; ++word) {
        const bool told_word = (words >> word & 1) != 0;
        ASSERT_TRUE(told_word || now[word] == before[row][word]) << "row " << row << ", word " << word;
        ASSERT_TRUE(!told_word || changes.alive[row * changes.alive_stride + word] == now[word]) << "row " << row;
      }
    }
    // Nothing since the grid as it is now.
    EXPECT_FALSE(grid_alive_changes(grid_alive_mark(), changes));
  }
  // Each generation after an edit runs on the lists (the edit handed the
  // state back to them, and a live cell not listed keeps it there): the
  // others of the bit engine are told, the first one's from the seeding
  // included.
  EXPECT_EQ(told, GetParam() == EngineKind::BITS ? 40 - 4 : 0);
}

TESSORA_ON_EACH_ENGINE(AliveRowTest);

} // namespace
