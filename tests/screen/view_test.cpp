/*
 * Checks how the normal and zoomed views map grid cells to frame bytes, and what drawing leaves in
 * the frame. The selected view, the grid and the frame are shared state, so SetUp puts all three
 * back before each test. The drawing tests compare the whole frame with an expected copy, so a
 * stray byte fails as surely as a missing one.
 */
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "engine/grid.h"
#include "platform/front/backend.h"
#include "platform/console.h"
#include "platform/frame.h"
#include "screen/view.h"

namespace {

class ViewTest : public testing::Test {
protected:
  void SetUp() override {
    platform_reset();
    grid_clear();
    view_select_normal();
  }

  static std::vector<uint8_t> frame_copy() {
    return std::vector<uint8_t>(frame_bytes(), frame_bytes() + FRAME_BYTES);
  }
};

// The order here must match the setters array and the literal field lists below, which pair with
// it by index.
std::array<int16_t, 9> view_fields() {
  return {view_row_stride(), view_col_stride(), view_visible_rows(), view_visible_cols(),
          view_first_row(),  view_last_row(),   view_first_col(),    view_last_col(),
          view_zoomed()};
}

TEST_F(ViewTest, SelectLoadsTheValuesOfEachView) {
  using Fields = std::array<int16_t, 9>;
  view_select_zoomed();
  // All nine values differ between the views, so a field that a select call missed would show.
  // Rows 50 to 150 are 101 rows against 100 visible ones, while columns 64 to 190 are exactly 127.
  EXPECT_EQ(view_fields(), (Fields{640, 2, 100, 127, 50, 150, 64, 190, 1}));
  view_select_normal();
  EXPECT_EQ(view_fields(), (Fields{320, 1, 200, 255, 0, 198, 0, 253, 0}));
}

TEST_F(ViewTest, EachSetterWritesOnlyItsOwnField) {
  void (*const setters[])(int16_t) = {
      view_set_row_stride, view_set_col_stride, view_set_visible_rows,
      view_set_visible_cols, view_set_first_row, view_set_last_row,
      view_set_first_col, view_set_last_col, view_set_zoomed};
  for (size_t i = 0; i < 9; ++i) {
    // Undoes the previous setter, so that one changed field is all that separates the two arrays.
    view_select_normal();
    std::array<int16_t, 9> expected = view_fields();
    expected[i] = -1234;
    setters[i](-1234);
    EXPECT_EQ(view_fields(), expected) << "field " << i;
  }
}

// The offset is (row - first row) * row stride + (col - first col) * column stride, modulo 65,536.
// Zoomed cell 51, 65 gives 1 * 640 + 1 * 2 = 642.
TEST_F(ViewTest, CellOffsetWrapsAroundSixteenBits) {
  struct Case {
    bool zoomed;
    int16_t row, col;
    uint16_t offset;
  } cases[] = {
      {false, 10, 20, 3220},
      {false, 0, 0, 0},
      {false, 199, 254, 63934},
      {false, -1, 0, 65216}, // above the grid: wraps to the end of the frame
      {true, 50, 64, 0},
      {true, 51, 65, 642},
      {true, 149, 190, 63612},
      {true, 150, 64, 64000}, // the window's last row lies past the picture
      {true, 150, 190, 64252},
      {true, 49, 64, 64896},
      {true, 0, 0, 33408}, // -50 * 640 - 64 * 2 = -32,128
  };
  for (const Case& c : cases) {
    c.zoomed ? view_select_zoomed() : view_select_normal();
    EXPECT_EQ(view_cell_offset(c.row, c.col), c.offset)
        << (c.zoomed ? "zoomed " : "normal ") << c.row << ", " << c.col;
  }
  // Products far beyond 16 bits still wrap.
  view_select_normal();
  view_set_row_stride(30000);
  view_set_col_stride(-3);
  EXPECT_EQ(view_cell_offset(3, 1), (90000 - 3) % 65536);
  // 65,535 rows of stride 65,535 (both -1 in 16 bits): one byte on.
  view_set_first_row(-32768);
  view_set_row_stride(-1);
  EXPECT_EQ(view_cell_offset(32767, 0), 1);
}

// A zoomed column is two bytes wide, yet only the first is written: byte 643 must stay 0.
TEST_F(ViewTest, DrawCellWritesAtTheCellsOffset) {
  view_select_zoomed();
  view_draw_cell(51, 65, 9);
  std::vector<uint8_t> expected(FRAME_BYTES, 0);
  expected[642] = 9;
  EXPECT_EQ(frame_copy(), expected);
}

TEST_F(ViewTest, RedrawShowsLiveAndHasLivedCellsAndLeavesOthers) {
  screen_enter_graphics();
  frame_store(view_cell_offset(10, 22), 7); // an empty cell keeps whatever is there
  grid_modify_cell(10, 20, CELL_ALIVE);
  grid_modify_cell(10, 21, CELL_HAS_LIVED);
  grid_modify_cell(10, 23, CELL_ALIVE | CELL_HAS_LIVED);
  grid_modify_cell(10, 24, 2 | 4); // next and queued bits alone draw nothing
  grid_modify_cell(11, 20, CELL_ALIVE); // outside the window redrawn
  // Taken after the border and the 7 at offset 3222 are in place, so only the three bytes set
  // below may change.
  std::vector<uint8_t> expected = frame_copy();
  expected[3220] = 15;
  expected[3221] = 1;
  expected[3223] = 15;

  // The bounds are inclusive: row 10 is drawn, row 11 is not.
  view_redraw(9, 10, 19, 30);
  EXPECT_EQ(frame_copy(), expected);
}

TEST_F(ViewTest, ZoomedRowOneHundredFiftyLandsPastThePicture) {
  view_select_zoomed();
  screen_enter_graphics();
  for (int16_t col = 64; col <= 190; ++col)
    grid_modify_cell(150, col, CELL_ALIVE);
  view_redraw(150, 150, 64, 190);

  std::vector<uint8_t> expected(FRAME_BYTES, 0);
  // Row 150 starts at (150 - 50) * 640 = 64,000, just after the 320 * 200 picture bytes, and its
  // 127 cells end at 64,000 + 126 * 2 = 64,252.
  for (int offset = 64000; offset <= 64252; offset += 2)
    expected[offset] = 15;
  EXPECT_EQ(frame_copy(), expected);
}

TEST_F(ViewTest, EnterGraphicsDrawsTheBorderOnlyInTheNormalView) {
  screen_enter_graphics();
  EXPECT_EQ(console_mode(), VIDEO_MODE_GRAPHICS);
  std::vector<uint8_t> expected(FRAME_BYTES, 0);
  for (int y = 0; y < 200; ++y)
    expected[y * 320] = expected[y * 320 + 254] = 4;
  for (int x = 0; x < 255; ++x)
    expected[x] = expected[199 * 320 + x] = 4;
  EXPECT_EQ(frame_copy(), expected);

  // Without the return to text mode, entering graphics would keep the border already drawn.
  console_set_mode(VIDEO_MODE_TEXT);
  view_select_zoomed();
  screen_enter_graphics();
  EXPECT_EQ(console_mode(), VIDEO_MODE_GRAPHICS);
  EXPECT_EQ(frame_copy(), std::vector<uint8_t>(FRAME_BYTES, 0));
}

TEST_F(ViewTest, EnteringGraphicsAgainKeepsThePicture) {
  screen_enter_graphics();
  view_draw_cell(100, 100, 31);
  std::vector<uint8_t> picture = frame_copy();
  screen_enter_graphics();
  EXPECT_EQ(frame_copy(), picture);

  console_set_mode(VIDEO_MODE_TEXT);
  view_select_zoomed();
  screen_enter_graphics();
  EXPECT_EQ(frame_copy(), std::vector<uint8_t>(FRAME_BYTES, 0));
}

} // namespace
