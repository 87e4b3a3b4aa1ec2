// The emulated display as a terminal picture: mode 3's text cells as
// characters, mode 19's frame as half blocks (each character cell shows two
// pixels, the upper as foreground of U+2580 and the lower as background).
#pragma once

#include <cstdint>

#include "platform/console.h"
#include "platform/terminal/term_screen.h"

// Mode 19 at one terminal cell a pixel pair needs this many cells.
constexpr int TERM_FULL_PICTURE_COLUMNS = 320;
constexpr int TERM_FULL_PICTURE_ROWS = 100;

struct TermTextScreen {
  ConsoleCell cells[CONSOLE_LINES][CONSOLE_TEXT_COLUMNS];
  bool cursor_visible;
  int cursor_row;
  int cursor_col;
};

// Both draw into `out` at its size (the terminal's), top-left aligned; what
// the PC's screen does not cover is blank in the terminal's own colours. A
// terminal too small for the whole screen gets a one-line notice on its
// last line. Each returns the first row below what it drew (out.rows when
// there is none to spare).
int term_compose_text(const TermTextScreen& text, TermScreen& out);
// frame: the 320 x 200 picture bytes. A terminal smaller than 320 x 100
// shows the picture reduced, with no pixel of a live cell lost.
int term_compose_graphics(const uint8_t* frame, TermScreen& out);

// The front end's own line (its pace, say) on `row` below the picture, cut
// at the terminal's width; nothing when the row is past the terminal's end.
void term_compose_status(TermScreen& out, int row, const char* text);
