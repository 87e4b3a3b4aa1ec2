#include "patternui/pattern_editor.h"

#include "engine/grid.h"
#include "engine/lists.h"
#include "platform/console.h"
#include "screen/console_ops.h"
#include "screen/format.h"
#include "screen/keys.h"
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

struct Editor {
  int16_t row = GRID_CENTRE_ROW;
  int16_t col = GRID_CENTRE_COL;
  Pen pen = Pen::UP;
  // Kept unsigned: more than 32,767 cells can be drawn in the normal view,
  // and the caller reads the returned 16 bits as an unsigned number.
  uint16_t count = 0;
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

uint8_t wait_for_key() {
  uint8_t key;
  while ((key = read_key()) == 0) {
  }
  return key;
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

} // namespace

int16_t user_if_input_pattern() {
  screen_clear();
  screen_set_mode(VIDEO_MODE_GRAPHICS);
  if (view_zoomed() == 0) view_draw_border(GRID_ROWS, GRID_COLS);
  write_labels();

  Editor editor;
  view_draw_cell(editor.row, editor.col, COLOUR_CURSOR);
  uint8_t key;
  do {
    // Written only between keys, so a waiting editor draws nothing and its
    // polls count as idle.
    show_readout(ROW_READOUT_LINE, "row:", editor.row);
    show_readout(COL_READOUT_LINE, "col:", editor.col);
    key = wait_for_key();
    handle_key(editor, key);
  } while (key != KEY_ENTER);

  blank_readouts();
  blank_labels();
  return static_cast<int16_t>(editor.count);
}
