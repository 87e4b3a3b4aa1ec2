// What of the 640 x 400 picture changed since it was last shown, found by
// comparing the emulated display with a copy of it as shown: in mode 3 the
// cells and where the cursor is drawn, in mode 19 the frame. A blink is one
// cell, a menu bar moving two lines, a counter of the run screen one strip.
#pragma once

#include "platform/console.h"
#include "platform/display/render.h"
#include "platform/frame.h"

#include <cstdint>

// The changes come as rectangles of the picture, at most one for each line
// of text (a strip 16 pixels high), neighbouring lines joined into one.
constexpr int MAX_PICTURE_CHANGES = CONSOLE_LINES;

class PictureChanges {
public:
  // Fills `changed` with what differs from the display as last taken (the
  // whole picture the first time and on a mode switch),
  // returns how many rectangles that is, and takes the display as shown.
  // cursor_on: the blink phase the picture is drawn in.
  int take(bool cursor_on, PixelRect changed[MAX_PICTURE_CHANGES]);

private:
  static constexpr int NONE = -1;
  struct Strip {
    int begin, end; // picture columns, empty when begin >= end
  };
  void text_strips(bool cursor_on, Strip strips[CONSOLE_LINES]);
  void graphics_strips(Strip strips[CONSOLE_LINES]);

  int mode_ = NONE;
  ConsoleCell cells_[CONSOLE_LINES][CONSOLE_TEXT_COLUMNS] = {};
  int cursor_row_ = NONE, cursor_column_ = NONE; // where it is drawn, if at all
  uint8_t frame_[FRAME_PICTURE_BYTES] = {};
};
