// What the terminal shows, cell by cell: the picture that the renderer
// brings the terminal to, and the one it compares with to send only changes.
#pragma once

#include <cstdint>
#include <vector>

// Colour codes of a cell. 0..255: the graphics mode's palette entries;
// TERM_TEXT_COLOUR + n: text colour n (0..15); TERM_DEFAULT_COLOUR: the
// terminal's own foreground or background, for what lies outside the PC's
// screen.
constexpr uint16_t TERM_TEXT_COLOUR = 256;
constexpr uint16_t TERM_DEFAULT_COLOUR = TERM_TEXT_COLOUR + 16;
constexpr int TERM_COLOUR_CODES = TERM_DEFAULT_COLOUR + 1;

struct TermCell {
  char32_t glyph = U' ';
  uint16_t fg = TERM_DEFAULT_COLOUR;
  uint16_t bg = TERM_DEFAULT_COLOUR;
  bool operator==(const TermCell&) const = default;
};

struct TermScreen {
  int rows = 0;
  int cols = 0;
  std::vector<TermCell> cells; // row by row
  bool cursor_visible = false;
  int cursor_row = 0;
  int cursor_col = 0;

  // All blank in the terminal's colours, cursor hidden. The storage is
  // reused when the size stays.
  void reset(int new_rows, int new_cols);
  TermCell& at(int row, int col) { return cells[row * cols + col]; }
  const TermCell& at(int row, int col) const { return cells[row * cols + col]; }
};
