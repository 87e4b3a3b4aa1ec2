// The 320 x 200 frame as a rectangle of terminal cells, in one of three
// styles, at any size up to its full resolution. A reduced picture keeps
// every pixel of a live cell: a reduced pixel that covers a white source
// pixel is white.
#pragma once

#include <cstdint>

#include "platform/terminal/term_screen.h"

enum class TermPictureStyle {
  // U+2580 with the upper pixel as foreground, the lower as background:
  // 1 x 2 pixels a cell, always exact.
  half_blocks,
  // U+2800..U+28FF: 2 x 4 pixels a cell in two colours, exact wherever a
  // cell's pixels hold at most two. A cell of one colour is a blank, one
  // split into halves a half block (U+2580, U+258C), which terminals draw
  // solid where braille dots leave gaps.
  braille,
  // A blank in the colour of its 1 x 2 pixels: for terminals that can show
  // nothing but ASCII. Of the two pixels white wins, then the more
  // frequent colour other than black.
  solid,
};

struct TermPicture {
  TermPictureStyle style;
  int top, left;   // the terminal cell of its top-left corner
  int rows, cols;  // in cells
};

// Source pixels per cell, across and down.
int term_picture_cell_width(TermPictureStyle style);
int term_picture_cell_height(TermPictureStyle style);

// The largest picture of the frame's shape, in this style, that fits rows x
// cols cells and is no larger than the frame (top and left 0). Zero rows
// or columns when not even one cell fits.
TermPicture term_picture_fit(TermPictureStyle style, int rows, int cols);
bool term_picture_full(const TermPicture& picture);

// Draws the frame (its first 64,000 bytes) as `picture` into `out`, which
// must hold it. Returns how many of the frame's pixels it shows in their own
// colour: the measure by which one style keeps more than another.
int term_picture_draw(const uint8_t* frame, const TermPicture& picture, TermScreen& out);
// The same measure without drawing.
int term_picture_kept(const uint8_t* frame, const TermPicture& picture);
