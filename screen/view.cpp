#include "screen/view.h"

#include "engine/frame_write.h"
#include "engine/grid.h"
#include "platform/console.h"
#include "platform/frame.h"
#include "screen/console_ops.h"

namespace {

// The zoomed view shows every second row and column of the normal one,
// each cell two pixels apart.
constexpr int16_t ZOOM = 2;

} // namespace

// The window bounds are derived from the visible sizes just set, so the
// order of the assignments matters.
void view_select_normal() {
  view_set_zoomed(0);
  view_set_row_stride(FRAME_WIDTH);
  view_set_col_stride(1);
  view_set_visible_rows(GRID_ROWS);
  view_set_visible_cols(GRID_COLS);
  view_set_first_row(0);
  view_set_last_row(view_visible_rows() - 2);
  view_set_first_col(0);
  view_set_last_col(view_visible_cols() - 2);
}

void view_select_zoomed() {
  view_set_zoomed(1);
  view_set_row_stride(ZOOM * FRAME_WIDTH);
  view_set_col_stride(ZOOM);
  view_set_visible_rows(GRID_ROWS / ZOOM);
  view_set_visible_cols(GRID_COLS / ZOOM);
  view_set_first_row(GRID_CENTRE_ROW - view_visible_rows() / 2);
  view_set_last_row(view_visible_rows() / 2 + GRID_CENTRE_ROW);
  view_set_first_col(GRID_CENTRE_COL - view_visible_cols() / 2);
  view_set_last_col(view_visible_cols() / 2 + GRID_CENTRE_COL);
}

void view_draw_cell(int16_t row, int16_t col, uint8_t colour) {
  frame_write(view_cell_offset(row, col), colour);
}

void view_draw_border(int16_t rows, int16_t cols) {
  for (int i = 0; i < rows; ++i) {
    view_draw_cell(i, 0, COLOUR_BORDER);
    view_draw_cell(i, cols - 1, COLOUR_BORDER);
  }
  for (int j = 0; j < cols; ++j) {
    view_draw_cell(0, j, COLOUR_BORDER);
    view_draw_cell(rows - 1, j, COLOUR_BORDER);
  }
}

void view_redraw(int16_t first_row, int16_t last_row, int16_t first_col, int16_t last_col) {
  // int counters: an inclusive bound of 32,767 must not wrap the loop.
  for (int row = first_row; row <= last_row; ++row) {
    for (int col = first_col; col <= last_col; ++col) {
      uint8_t cell = grid_cell_byte(row, col);
      // Alive is tested first, so a live cell that has also lived is drawn white, not blue.
      if (cell & CELL_ALIVE)
        view_draw_cell(row, col, COLOUR_REDRAWN_LIVE);
      else if (cell & CELL_HAS_LIVED)
        view_draw_cell(row, col, COLOUR_HAS_LIVED);
    }
  }
}

void screen_enter_graphics() {
  screen_set_mode(VIDEO_MODE_GRAPHICS);
  if (view_zoomed() == 0)
    view_draw_border(GRID_ROWS, GRID_COLS);
}
