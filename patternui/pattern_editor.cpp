#include "patternui/pattern_editor.h"

#include <cstdlib>

#include "engine/grid.h"
#include "engine/lists.h"
#include "platform/console.h"
#include "platform/frame.h"
#include "screen/console_ops.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/pointer.h"
#include "screen/view.h"

namespace {

constexpr uint8_t COLOUR_CURSOR = 2;

constexpr int16_t READOUT_WIDTH = 3;
constexpr int16_t READOUT_COLUMN = 33;
constexpr int16_t ROW_READOUT_LINE = 1;
constexpr int16_t COL_READOUT_LINE = 2;

constexpr ScreenText LABELS[] = {
    {6, "Use"},       {7, "Space"},    {8, "and"},       {9, "arrow"},
    {10, "keys to"},  {11, "draw"},    {12, "starting"}, {13, "pattern."},
    {14, "Then"},     {15, "press"},   {16, "ENTER."},   {22, "Pattern"},
    {23, "Input"},    {24, "Screen"},
};
// The run screen shows "Screen" at the same place, so it stays.
constexpr int16_t KEPT_LABEL_ROW = 24;

enum class Pen { UP, DOWN };

// Inclusive bounds of the cells the cursor may enter.
struct CursorRange {
  int16_t first_row, last_row, first_col, last_col;
};

// Every cell seeded alive must lie in the interior. The zoomed view shows
// only the centre, which lies inside it, so there the cursor stays where the
// user can see it.
CursorRange cursor_range() {
  CursorRange range{1, GRID_ROWS - 2, 1, GRID_COLS - 2};
  if (view_zoomed() == 1) {
    range.first_row = view_first_row();
    range.last_row = static_cast<int16_t>(view_first_row() + view_visible_rows() - 1);
    range.first_col = view_first_col();
    range.last_col = static_cast<int16_t>(view_first_col() + view_visible_cols() - 1);
  }
  return range;
}

bool in_range(const CursorRange& range, int row, int col) {
  return row >= range.first_row && row <= range.last_row && col >= range.first_col && col <= range.last_col;
}

// A stroke of a mouse button over the grid: the left button puts the pen
// down, the right lifts it, and the cursor follows the pointer. The pen stays
// as the stroke left it, so that Enter, which gives the cursor's cell the
// pen's state, keeps the cell the stroke ended on.
struct Stroke {
  uint8_t button = 0; // none while no stroke is being made
  int row = 0, col = 0; // the cell last under the pointer, in range or not
};

struct Editor {
  int16_t row = GRID_CENTRE_ROW;
  int16_t col = GRID_CENTRE_COL;
  Pen pen = Pen::UP;
  // Kept unsigned: more than 32,767 cells can be drawn in the normal view,
  // and the caller reads the returned 16 bits as an unsigned number.
  uint16_t count = 0;
  Stroke stroke;
};

void write_labels() {
  console_text_colour(SIDE_LABEL_COLOUR);
  console_background(SIDE_LABEL_BACKGROUND);
  screen_print_texts(LABELS, SIDE_LABEL_COLUMN);
}

void blank_labels() {
  for (const ScreenText& label : LABELS) {
    if (label.row == KEPT_LABEL_ROW) continue;
    screen_goto(label.row, SIDE_LABEL_COLUMN);
    console_print("        ");
  }
}

void show_readout(int16_t line, const char* name, int16_t value) {
  char number[READOUT_WIDTH + 1];
  user_if_format_int(static_cast<uint16_t>(value), number, READOUT_WIDTH);
  screen_goto(line, READOUT_COLUMN);
  screen_print_attr(name, SIDE_READOUT_ATTR);
  screen_print_attr(number, SIDE_READOUT_ATTR);
}

void blank_readouts() {
  screen_goto(ROW_READOUT_LINE, READOUT_COLUMN);
  screen_print_attr("       ", SIDE_READOUT_ATTR);
  screen_goto(COL_READOUT_LINE, READOUT_COLUMN);
  screen_print_attr("       ", SIDE_READOUT_ATTR);
}

// One step; a step out of the cursor's range leaves it at the edge.
void move_cursor(Editor& editor, uint8_t key) {
  int16_t row = editor.row, col = editor.col;
  switch (key) {
  case KEY_RIGHT: ++col; break;
  case KEY_LEFT: --col; break;
  case KEY_UP: --row; break;
  case KEY_DOWN: ++row; break;
  default: return;
  }
  const CursorRange range = cursor_range();
  if (row < range.first_row || row > range.last_row || col < range.first_col || col > range.last_col)
    return;
  editor.row = row;
  editor.col = col;
}

// Gives the cell under the cursor the pen's state and lists it. A full
// update list refuses the entry, and then the cell is left as it is (listed
// and marked, or neither), so every live cell stays listed and the count
// true; the green cursor still shows where the pen is.
void apply_pen(Editor& editor, uint8_t up_colour) {
  const int16_t row = editor.row, col = editor.col;
  if (list_update_full()) {
    view_draw_cell(row, col, COLOUR_CURSOR);
    return;
  }
  if (editor.pen == Pen::DOWN) {
    view_draw_cell(row, col, COLOUR_DRAWN_LIVE);
    grid_schedule_update(row, col, MASK_SET_NEXT);
    if (grid_is_alive(row, col) == 0) ++editor.count;
    grid_modify_cell(row, col, MASK_SET_ALIVE);
  } else {
    view_draw_cell(row, col, up_colour);
    grid_schedule_update(row, col, MASK_CLEAR_NEXT);
    if (grid_is_alive(row, col) == 1) --editor.count;
    grid_modify_cell(row, col, MASK_CLEAR_ALIVE);
  }
}

void handle_key(Editor& editor, uint8_t key) {
  view_draw_cell(editor.row, editor.col, grid_is_alive(editor.row, editor.col) == 1 ? COLOUR_DRAWN_LIVE : COLOUR_CLEARED);
  if (key == KEY_SPACE) {
    editor.pen = editor.pen == Pen::UP ? Pen::DOWN : Pen::UP;
    // Nothing marks the cell the pen has just left: it shows as erased.
    apply_pen(editor, COLOUR_CLEARED);
  } else {
    move_cursor(editor, key);
    apply_pen(editor, COLOUR_CURSOR);
  }
}

void show_readouts(const Editor& editor) {
  show_readout(ROW_READOUT_LINE, "row:", editor.row);
  show_readout(COL_READOUT_LINE, "col:", editor.col);
}

// The cell the view shows at the pointer, which may lie outside the grid's
// picture; false when the pointer is not on that picture.
bool cell_under_pointer(const MouseEvent& event, int& row, int& col) {
  const FramePoint point = pointer_frame_point(event);
  const int pixel_rows = view_row_stride() / FRAME_WIDTH; // frame rows from one grid row to the next
  if (pixel_rows <= 0 || view_col_stride() <= 0) return false; // no view chosen yet
  row = view_first_row() + point.y / pixel_rows;
  col = view_first_col() + point.x / view_col_stride();
  return point.x < view_visible_cols() * view_col_stride() && point.y < view_visible_rows() * pixel_rows;
}

// The cursor steps onto the cell, as an arrow key moves it.
void stroke_cell(Editor& editor, int row, int col) {
  if (!in_range(cursor_range(), row, col)) return;
  view_draw_cell(editor.row, editor.col, grid_is_alive(editor.row, editor.col) == 1 ? COLOUR_DRAWN_LIVE : COLOUR_CLEARED);
  editor.row = static_cast<int16_t>(row);
  editor.col = static_cast<int16_t>(col);
  apply_pen(editor, COLOUR_CURSOR);
}

// Every cell of the line of touching cells from the stroke's last cell
// (not included) to this one, however far the pointer jumped between
// events.
void stroke_to(Editor& editor, int row, int col) {
  Stroke& stroke = editor.stroke;
  const int d_row = std::abs(row - stroke.row), d_col = std::abs(col - stroke.col);
  const int step_row = row > stroke.row ? 1 : -1, step_col = col > stroke.col ? 1 : -1;
  int error = d_col - d_row;
  while (stroke.row != row || stroke.col != col) {
    const int twice = 2 * error;
    if (twice > -d_row) {
      error -= d_row;
      stroke.col += step_col;
    }
    if (twice < d_col) {
      error += d_col;
      stroke.row += step_row;
    }
    stroke_cell(editor, stroke.row, stroke.col);
  }
}

// True when the cursor moved.
bool follow_pointer(Editor& editor, const MouseEvent& event) {
  const int16_t row = editor.row, col = editor.col;
  Stroke& stroke = editor.stroke;
  int pointer_row = 0, pointer_col = 0;
  const bool on_grid = cell_under_pointer(event, pointer_row, pointer_col);
  // A press of the stroke's own button starts it afresh: its release was
  // lost (let go outside a terminal, say).
  if (event.action == MouseAction::PRESS && (stroke.button == 0 || event.button == stroke.button) && on_grid &&
      (event.button == MOUSE_LEFT || event.button == MOUSE_RIGHT)) {
    stroke = {event.button, pointer_row, pointer_col};
    editor.pen = event.button == MOUSE_LEFT ? Pen::DOWN : Pen::UP;
    stroke_cell(editor, pointer_row, pointer_col);
  } else if (stroke.button != 0 && (event.action == MouseAction::MOVE || event.action == MouseAction::RELEASE)) {
    stroke_to(editor, pointer_row, pointer_col);
    if ((event.held & stroke.button) == 0) stroke.button = 0;
  }
  return editor.row != row || editor.col != col;
}

uint8_t wait_for_key(Editor& editor) {
  uint8_t key;
  while ((key = read_key()) == 0) {
    const std::optional<MouseEvent> event = pointer_read();
    if (event && follow_pointer(editor, *event)) show_readouts(editor);
  }
  return key;
}

} // namespace

int16_t user_if_input_pattern() {
  screen_clear();
  screen_set_mode(VIDEO_MODE_GRAPHICS);
  if (view_zoomed() == 0) view_draw_border(GRID_ROWS, GRID_COLS);
  write_labels();

  Editor editor;
  view_draw_cell(editor.row, editor.col, COLOUR_CURSOR);
  pointer_begin();
  uint8_t key;
  do {
    // Written only between keys and pointer strokes, so a waiting editor
    // draws nothing and its polls count as idle.
    show_readouts(editor);
    key = wait_for_key(editor);
    handle_key(editor, key);
  } while (key != KEY_ENTER);

  blank_readouts();
  blank_labels();
  return static_cast<int16_t>(editor.count);
}
