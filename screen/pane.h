// What the list pane and the text pane share: a double-line box around a
// window onto an array of items, a highlighted current item, a scroll mark on
// the right-hand side of the box, and the navigation keys.
#pragma once

#include <cstdint>

#include "platform/console.h"
#include "platform/mouse.h"
#include "screen/items.h"

// What a pane reports, in place of a key code, for the pointer: it moved the
// highlight or scrolled (KEY_POINTER_MOVED), or clicked outside the pane
// (KEY_POINTER_AWAY). Key codes are bytes, so neither is one.
constexpr int16_t KEY_POINTER_MOVED = 0x100;
constexpr int16_t KEY_POINTER_AWAY = 0x101;

class Pane {
public:
  void draw_focused_border();
  void draw_unfocused_border();
  // Brings current into view, rewrites the interior and moves the scroll
  // mark.
  void redraw();

  int16_t first_visible() const { return first_visible_; }
  int16_t last_visible() const { return last_visible_; }
  int16_t current() const { return current_; }
  int16_t indicator_line() const { return indicator_line_; }
  // Whether the pointer lies on the box, as it was last drawn.
  bool contains(const MouseEvent& event) const;

protected:
  // count is at least 1: the items 0 .. count - 1 of the array are shown.
  Pane(ItemStore& items, int16_t count, int16_t rows, int16_t top, int16_t left, int16_t width);

  // The pane's rectangle, one column wider than the box, as the text window
  // (where the console refuses it, the pane goes where the window is).
  void set_window();
  void draw_border(int16_t foreground);
  // n copies of ch at the cursor, through a fixed buffer.
  static void print_run(char ch, int n);
  // Page Up and Page Down always redraw; Up and Down only when they move.
  // True when the key was one of these four and so ends a type-ahead.
  bool navigate(int16_t key);
  // The pointer's event: the wheel moves as Up and Down do, a click on an
  // item highlights it; with `choose`, a click on the highlighted item or a
  // double click gives KEY_ENTER. 0 when the event means nothing here.
  int16_t follow_pointer(const MouseEvent& event, bool choose);

  ItemStore& items_;
  int16_t first_visible_ = 0;
  int16_t last_visible_;
  int16_t current_ = 0;
  int16_t count_;
  int16_t rows_;
  int16_t top_;
  int16_t left_;
  int16_t width_;
  int16_t indicator_line_ = 2;
  ConsoleWindow placed_{1, 1, CONSOLE_TEXT_COLUMNS, CONSOLE_LINES};

private:
  // The visible item under the pointer, or -1.
  int16_t item_at(const MouseEvent& event) const;
};
