// The emulated display as a terminal picture: mode 3's text cells as
// characters; mode 19's frame as a picture (term_picture.h) with the 8 x 8
// text printed on it as characters wherever the picture is not at full
// resolution in half blocks. Both are centred in the terminal, with the
// notice line (term_notice.h) below them when the terminal has a line to
// spare. Pure functions of the console's state and the terminal's size.
#pragma once

#include <cstdint>

#include "platform/console.h"
#include "platform/terminal/term_glyphs.h"
#include "platform/terminal/term_notice.h"
#include "platform/terminal/term_picture.h"
#include "platform/terminal/term_screen.h"

struct TermTextScreen {
  ConsoleCell cells[CONSOLE_LINES][CONSOLE_TEXT_COLUMNS];
  bool cursor_visible;
  int cursor_row;
  int cursor_col;
};

struct TermGraphicsScreen {
  const uint8_t* frame; // the 320 x 200 picture bytes
  // The shadow of the 8 x 8 text printed in mode 19 (blank: ' ' with
  // attribute 0).
  ConsoleCell text[CONSOLE_LINES][CONSOLE_GRAPHICS_COLUMNS];
};

// The console's state as it is now, in mode 3 and in mode 19.
void term_text_screen_capture(TermTextScreen& text);
void term_graphics_screen_capture(TermGraphicsScreen& screen);

// Both draw into `out` at its size (the terminal's); what the PC's screen
// does not cover is blank in the terminal's own colours. `facts` are the
// front end's own facts for the notice line; the composer adds its own
// after them (the characters the terminal lacks, the picture reduced).
//
// A terminal smaller than 80 x 25 shows the text screen from its top-left
// corner with the notice, which then says so, on its last line.
// Returns the terminal cell of the text screen's top-left corner.
struct TermTextOrigin {
  int top, left;
};
TermTextOrigin term_compose_text(const TermTextScreen& text, TermGlyphs glyphs, const TermNotice& facts,
                                 TermScreen& out);
// The picture's style: half blocks where they fit at full resolution;
// else braille where it shows every pixel of the frame in its own colour;
// else the one of the two that shows more of them, half blocks where they
// tie. Half blocks always where the terminal has no braille, solid blanks
// where it has nothing but ASCII. Returns where the picture went.
TermPicture term_compose_graphics(const TermGraphicsScreen& screen, TermGlyphs glyphs,
                                  const TermNotice& facts, TermScreen& out);
