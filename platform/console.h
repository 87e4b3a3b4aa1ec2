// The emulated PC's text console: 80 x 25 colour text in mode 3, 40 x 25
// text of 8 x 8 glyphs drawn into the frame in mode 19.
//
// The operations the program calls take 1-based (column, row) positions
// relative to the current text window. The inspection functions below them
// serve the backends, the dumps and the tests, and use 0-based
// (row, column) positions of the whole screen.
#pragma once

#include <cstdint>

constexpr int VIDEO_MODE_TEXT = 3;
constexpr int VIDEO_MODE_GRAPHICS = 19;

constexpr int CONSOLE_TEXT_COLUMNS = 80;     // mode 3
constexpr int CONSOLE_GRAPHICS_COLUMNS = 40; // mode 19
constexpr int CONSOLE_LINES = 25;
// The sixteen colours of text, in an attribute's low nibble (the foreground)
// and, the first eight, its high one (the background); the graphics mode's
// palette begins with the same sixteen.
constexpr int TEXT_BLACK = 0;
constexpr int TEXT_BLUE = 1;
constexpr int TEXT_GREEN = 2;
constexpr int TEXT_CYAN = 3;
constexpr int TEXT_RED = 4;
constexpr int TEXT_MAGENTA = 5;
constexpr int TEXT_BROWN = 6;
constexpr int TEXT_LIGHT_GREY = 7;
constexpr int TEXT_DARK_GREY = 8;
constexpr int TEXT_LIGHT_BLUE = 9;
constexpr int TEXT_LIGHT_GREEN = 10;
constexpr int TEXT_LIGHT_CYAN = 11;
constexpr int TEXT_LIGHT_RED = 12;
constexpr int TEXT_LIGHT_MAGENTA = 13;
constexpr int TEXT_YELLOW = 14;
constexpr int TEXT_WHITE = 15;

// The attribute the console starts with and returns to on every mode set:
// light grey on black.
constexpr uint8_t CONSOLE_START_ATTRIBUTE = 0x07;

// --- Operations of the program ---------------------------------------------

// Makes the rectangle (inclusive, 1-based screen positions) the text window
// and puts the cursor at its top-left. A rectangle that is not wholly on the
// screen, or is inverted, is refused: window and cursor stay.
void console_window(int left, int top, int right, int bottom);
// Moves the cursor within the window; a position outside it is ignored.
void console_goto(int column, int row);
// attribute = (attribute AND 0x70) OR (c AND 0x8F)
void console_text_colour(int c);
// attribute = (attribute AND 0x8F) OR ((c * 16) AND 0x70)
void console_background(int c);
// Writes every byte as its code page 437 glyph in the current attribute,
// wrapping at the window's right edge and scrolling the window past its last
// line. Nothing is interpreted: control codes and per cent signs are glyphs.
void console_print(const char* text);
// Blanks the window in the current attribute; cursor to its top-left.
void console_clear();
// Mode 3 or 19. A switch blanks the screen (in mode 19 every frame byte
// becomes 0); the same mode keeps it. Either way the window becomes the whole
// screen, the cursor goes to its top-left and is shown, and the attribute returns to
// CONSOLE_START_ATTRIBUTE.
void console_set_mode(int mode);
// Waits for a keystroke and returns its character byte without echo; an
// extended key gives 0, then its scan code at the next call.
int console_getch();
// Hides the text cursor until the next mode set.
void console_hide_cursor();

// --- Inspection --------------------------------------------------------------

struct ConsoleCell {
  uint8_t ch;   // code page 437
  uint8_t attr; // in mode 19: the attribute the glyph was printed with
};

struct ConsoleWindow {
  int left, top, right, bottom; // 1-based, inclusive
};

int console_mode();
int console_columns(); // 80 in mode 3, 40 in mode 19
// Mode 3: the text buffer. Mode 19: the shadow of the characters printed
// since the last mode switch (blank cells hold ' ' with attribute 0).
ConsoleCell console_cell(int row, int column);
int console_cursor_row();    // 0-based, whole screen
int console_cursor_column(); // 0-based, whole screen
bool console_cursor_visible();
uint8_t console_attribute();
ConsoleWindow console_current_window();

// Teletype output at the cursor over the whole screen, as the formatted print
// of standard output does: '\n' starts the next line, '\r' returns to column
// 0, '\b' steps back, wrap at the right edge, scroll at the bottom. In mode 3
// the cells keep their attributes.
void console_teletype(const char* text, int length);

// Back to the state at program start: mode 3, blank screen, whole-screen
// window, cursor at the top-left and visible, frame all zero.
void console_reset();
