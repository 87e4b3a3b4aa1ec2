// The program's own console operations, over the platform console.
#pragma once

#include <cstdint>
#include <span>

#include "platform/console.h"

// Row first, both 0-based within the current text window.
void screen_goto(int16_t row, int16_t col);
// attr: foreground in the low four bits, background (0-7) in the high ones.
void screen_print_attr(const char* text, uint8_t attr);
// A one-line refusal in white on red at row 20, column 24 of the whole
// screen, below a menu's entries (further left when it would not end on
// the row there); returns once a key has been pressed.
void screen_refuse(const char* text);
// Blanks the window on blue, keeping the foreground.
void screen_clear();
// VIDEO_MODE_TEXT or VIDEO_MODE_GRAPHICS.
void screen_set_mode(int16_t mode);

// A fixed text of a screen and the row (0-based) it stands on.
struct ScreenText {
  int16_t row;
  const char* text;
};
// Prints each text on its row from column col (0-based), in the current
// colours.
void screen_print_texts(std::span<const ScreenText> texts, int16_t col);
