/*
 * Draws a framed window onto an item array and turns keys and pointer events into moves of the
 * current item. navigate and follow_pointer change current_, then redraw shifts the visible range
 * to include it, repaints the rows and moves the scroll mark. Drawing goes through set_window,
 * which also records in placed_ where the box landed; contains and item_at test the pointer
 * against that record, so the pane must be drawn before its pointer events are read.
 */
#include "screen/pane.h"

#include <algorithm>
#include <cstring>

#include "platform/console.h"
#include "screen/keys.h"
#include "screen/pointer.h"

namespace {

// Code page 437 box drawing.
constexpr char TOP_LEFT = '\xC9';
constexpr char TOP_RIGHT = '\xBB';
constexpr char BOTTOM_LEFT = '\xC8';
constexpr char BOTTOM_RIGHT = '\xBC';
constexpr char HORIZONTAL = '\xCD';
constexpr char VERTICAL = '\xBA';
constexpr char SCROLL_MARK = '\xFA';


void print_char(char ch) {
  const char text[2] = {ch, '\0'};
  console_print(text);
}

void print_char_at(int column, int line, char ch) {
  console_goto(column, line);
  print_char(ch);
}

} // namespace

// A short list ends the range early: 5 items in 20 rows give last_visible_ 4, so redraw does not
// index past the items.
Pane::Pane(ItemStore& items, int16_t count, int16_t rows, int16_t top, int16_t left, int16_t width)
    : items_(items), last_visible_(static_cast<int16_t>(std::min(count, rows) - 1)), count_(count), rows_(rows),
      top_(top), left_(left), width_(width) {}

void Pane::print_run(char ch, int n) {
  char piece[33];
  std::memset(piece, ch, sizeof piece - 1);
  while (n > 0) {
    const int k = std::min(n, static_cast<int>(sizeof piece - 1));
    piece[k] = '\0';
    console_print(piece);
    piece[k] = ch;
    n -= k;
  }
}

void Pane::set_window() {
  // The extra column keeps every write away from the window's right edge,
  // where the console would wrap or scroll.
  console_window(left_, top_, left_ + width_ + 2, top_ + rows_ + 1);
  // Read back rather than computed, since a refused console_window leaves another window in force
  // and the pointer tests must match it.
  placed_ = console_current_window();
}

bool Pane::contains(const MouseEvent& event) const {
  const TextPosition cell = pointer_text_cell(event);
  // placed_ counts from 1 and the pointer's cell from 0, hence the - 1; rows 0 and rows_ + 1 are
  // the frame itself.
  const int row = cell.row - (placed_.top - 1), column = cell.column - (placed_.left - 1);
  return row >= 0 && row <= rows_ + 1 && column >= 0 && column <= width_ + 1;
}

int16_t Pane::item_at(const MouseEvent& event) const {
  const TextPosition cell = pointer_text_cell(event);
  const int line = cell.row - placed_.top, column = cell.column - (placed_.left - 1);
  if (line < 0 || line >= rows_ || column < 1 || column > width_ || first_visible_ + line > last_visible_)
    return -1;
  return static_cast<int16_t>(first_visible_ + line);
}

int16_t Pane::follow_pointer(const MouseEvent& event, bool choose) {
  if (event.action == MouseAction::WHEEL) {
    for (int notch = 0; notch < (event.wheel < 0 ? -event.wheel : event.wheel); ++notch)
      navigate(event.wheel < 0 ? KEY_UP : KEY_DOWN);
    return KEY_POINTER_MOVED;
  }
  if (!pointer_is_click(event))
    return 0;
  if (!contains(event))
    return KEY_POINTER_AWAY;
  const int16_t item = item_at(event);
  if (item < 0)
    return 0;
  const bool was_current = item == current_;
  if (!was_current) {
    current_ = item;
    redraw();
  }
  // A double click on another item arrives as two presses: the first highlights it, the second
  // finds it current and gives KEY_ENTER.
  if (choose && (was_current || event.clicks > 1))
    return KEY_ENTER;
  return was_current ? int16_t{0} : KEY_POINTER_MOVED;
}

void Pane::draw_border(int16_t foreground) {
  set_window();
  console_text_colour(foreground);
  console_goto(1, 1);
  print_char(TOP_LEFT);
  print_run(HORIZONTAL, width_);
  print_char(TOP_RIGHT);
  console_goto(1, rows_ + 2);
  print_char(BOTTOM_LEFT);
  print_run(HORIZONTAL, width_);
  print_char(BOTTOM_RIGHT);
  for (int line = 2; line <= rows_ + 1; ++line) {
    print_char_at(1, line, VERTICAL);
    print_char_at(width_ + 2, line, line == indicator_line_ ? SCROLL_MARK : VERTICAL);
  }
}

void Pane::draw_focused_border() { draw_border(TEXT_WHITE); }

void Pane::draw_unfocused_border() { draw_border(TEXT_LIGHT_GREY); }

void Pane::redraw() {
  set_window();
  console_hide_cursor();

  // The visible range moves only as far as needed to show current.
  if (current_ < first_visible_) {
    // With 10 rows showing items 5 to 14, a move to 3 shows 3 to 12. A range that can move up has
    // scrolled before, so the new end stays inside the list.
    first_visible_ = current_;
    last_visible_ = static_cast<int16_t>(current_ + rows_ - 1);
  } else if (current_ > last_visible_) {
    last_visible_ = current_;
    first_visible_ = static_cast<int16_t>(current_ - rows_ + 1);
  }

  for (int line = 2; line <= rows_ + 1; ++line) {
    console_goto(2, line);
    print_run(' ', width_);
  }
  for (int i = first_visible_; i <= last_visible_; ++i) {
    // Cut at the interior's width, so that a long text leaves the box whole.
    items_.at(i).display(static_cast<int16_t>(i - first_visible_ + 2), 2, i == current_ ? TEXT_WHITE : TEXT_LIGHT_GREY, TEXT_RED,
                         width_);
  }

  console_text_colour(TEXT_WHITE);
  // The old mark is painted over before indicator_line_ changes. With 101 items in 11 rows, item
  // 50 gives 50 * 10 / 100 + 2 = 7; the last item gives rows_ + 1, the lowest interior line.
  print_char_at(width_ + 2, indicator_line_, VERTICAL);
  // 32-bit: current x (rows - 1) passes 16 bits for long lists.
  indicator_line_ =
      count_ > 1 ? static_cast<int16_t>(int32_t{current_} * (rows_ - 1) / (count_ - 1) + 2) : int16_t{2};
  print_char_at(width_ + 2, indicator_line_, SCROLL_MARK);
}

bool Pane::navigate(int16_t key) {
  switch (key) {
  case KEY_PGUP:
    current_ = static_cast<int16_t>(std::max(current_ - (rows_ - 1), 0));
    redraw();
    return true;
  case KEY_PGDN:
    current_ = static_cast<int16_t>(std::min(current_ + rows_ - 1, count_ - 1));
    redraw();
    return true;
  case KEY_UP:
    // False when nothing moves, so a ListPane keeps its typed prefix at the end of the list.
    if (current_ <= 0) return false;
    --current_;
    redraw();
    return true;
  case KEY_DOWN:
    if (current_ >= count_ - 1) return false;
    ++current_;
    redraw();
    return true;
  default: return false;
  }
}
