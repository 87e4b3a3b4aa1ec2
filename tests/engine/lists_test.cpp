/*
 * Checks the two activity lists, candidates and updates, which share one set of control operations
 * told apart by a list number. Each list has an index that appends and reads both move on, and an
 * end that is set from that index. So a list is filled, its end is set, its index is reset, and
 * then it is read from the start. The last test passes unknown list numbers and runs each
 * operation under a scripted console, since such a call ends the program.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "tests/support/scripted_backend.h"

namespace {

using ListsTest = EngineTest;

// Only the low byte of each coordinate survives: 300 - 256 = 44 and -1 reads back as 255, while
// 199 and 254 fit unchanged.
TEST_F(ListsTest, EntriesKeepTheLowBytesOfRowAndColumn) {
  list_start_new_list(CANDIDATE_LIST);
  ASSERT_TRUE(list_append_candidate(300, -1));
  ASSERT_TRUE(list_append_candidate(199, 254));
  list_set_list_end(CANDIDATE_LIST);
  EXPECT_EQ(list_end(CANDIDATE_LIST), 2);
  // After two appends the index stands at 2, so without the reset the reads would start behind the
  // entries.
  list_reset_list_index(CANDIDATE_LIST);
  int16_t row, col;
  list_next_candidate(row, col);
  EXPECT_EQ(Cell(row, col), Cell(44, 255));
  list_next_candidate(row, col);
  EXPECT_EQ(Cell(row, col), Cell(199, 254));
  EXPECT_EQ(list_index(CANDIDATE_LIST), 2);
  EXPECT_EQ(list_index(UPDATE_LIST), 0); // the other list is untouched
}

TEST_F(ListsTest, ControlOperationsActOnTheirOwnListOnly) {
  for (int i = 0; i < 5; ++i) {
    list_append_update(1, i);
    list_append_candidate(2, i);
  }
  list_set_list_end(UPDATE_LIST);
  EXPECT_EQ(list_end(UPDATE_LIST), 5);
  EXPECT_EQ(list_end(CANDIDATE_LIST), 0);
  list_reset_list_index(UPDATE_LIST);
  EXPECT_EQ(list_index(UPDATE_LIST), 0);
  EXPECT_EQ(list_index(CANDIDATE_LIST), 5);
  list_set_list_end(CANDIDATE_LIST);
  // Moves the update index from 0 to 1, so that the clear has a nonzero index to reset in both
  // lists.
  list_append_update(1, 9);
  list_clear_all(); // indexes to 0, ends kept
  EXPECT_EQ(list_index(UPDATE_LIST), 0);
  EXPECT_EQ(list_index(CANDIDATE_LIST), 0);
  EXPECT_EQ(list_end(UPDATE_LIST), 5);
  EXPECT_EQ(list_end(CANDIDATE_LIST), 5);
}

TEST_F(ListsTest, AppendsPastTheCapacityAreRefusedAndStoreNothing) {
  // Every grid cell once fills the update list exactly.
  for (int16_t row = 0; row < GRID_ROWS; ++row)
    for (int16_t col = 0; col < GRID_COLS; ++col)
      grid_schedule_update(row, col, row == 0 ? 0xFD : CELL_NEXT);
  ASSERT_EQ(list_index(UPDATE_LIST), LIST_CAPACITY);
  EXPECT_TRUE(list_update_full());
  // Refused as a whole: not listed, and the cell keeps its byte.
  grid_schedule_update(0, 5, CELL_NEXT);
  // Row 0 was scheduled with 0xFD, not CELL_NEXT, so a refused call that still wrote its byte
  // would show here.
  EXPECT_EQ(grid_next_state(0, 5), 0);
  for (int i = 0; i < 1000; ++i)
    EXPECT_FALSE(list_append_update(7, 7)) << i;
  EXPECT_EQ(list_index(UPDATE_LIST), LIST_CAPACITY);
  // Nothing past the rows spilled into the columns, nor into the other list.
  EXPECT_EQ(list_index(CANDIDATE_LIST), 0);
  list_set_list_end(UPDATE_LIST);
  list_reset_list_index(UPDATE_LIST);
  int16_t row, col;
  bool all_in_order = true;
  for (int i = 0; i < LIST_CAPACITY; ++i) {
    list_next_update(row, col);
    // The fill went row by row, so entry GRID_COLS must be row 1, column 0. One flag gathers the
    // result to avoid a failure per entry.
    all_in_order &= row == i / GRID_COLS && col == i % GRID_COLS;
  }
  EXPECT_TRUE(all_in_order);
  list_next_update(row, col); // past the capacity: nothing read, index stays
  EXPECT_EQ(Cell(row, col), Cell(0, 0));
  EXPECT_EQ(list_index(UPDATE_LIST), LIST_CAPACITY);

  list_start_new_list(CANDIDATE_LIST);
  for (int i = 0; i < LIST_CAPACITY; ++i)
    ASSERT_TRUE(list_append_candidate(1, 1));
  EXPECT_FALSE(list_append_candidate(1, 1));
  EXPECT_EQ(list_index(CANDIDATE_LIST), LIST_CAPACITY);
  list_start_new_list(UPDATE_LIST);
  EXPECT_FALSE(list_update_full());
}

std::string screen_line(int row) {
  std::string text;
  for (int col = 0; col < CONSOLE_TEXT_COLUMNS; ++col)
    text += static_cast<char>(console_cell(row, col).ch);
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The lambda handed to platform_run captures nothing, so each case reaches it through these two
// variables.
void (*list_operation)(int16_t);
int16_t list_number;

TEST(ListsFatalTest, AnotherListNumberStopsTheProgramAfterAKey) {
  struct Case {
    void (*operation)(int16_t);
    int16_t list;
    const char* message;
  } cases[] = {
      {list_start_new_list, 0, "Error in list_start_new list - 100"},
      {list_reset_list_index, -1, "Error in list_reset_list_index - 100"},
      {list_set_list_end, 3, "Error in list_set_list_end - 100"},
  };
  for (Case c : cases) {
    list_operation = c.operation;
    list_number = c.list;
    ScriptedBackend backend;
    // The 'y' is echoed right behind the prompt and the return ends the wait; both must be
    // consumed.
    backend.script.assign({{'y', 0}, {'\r', 0}});
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform_run(backend, [] { list_operation(list_number); }), 1);
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, std::string(c.message) + "\nPress any key to continue");
    EXPECT_EQ(screen_line(0), c.message);
    EXPECT_EQ(screen_line(1), "Press any key to continuey");
    EXPECT_TRUE(backend.script.empty());

    // With no key to read, the run ends with 3 instead of 1.
    ScriptedBackend no_keys;
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform_run(no_keys, [] { list_operation(list_number); }), 3) << c.message;
    testing::internal::GetCapturedStderr();
  }
}

} // namespace
