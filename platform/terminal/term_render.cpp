/*
 * Turns the difference between two cell grids into terminal escape output, appended to one string.
 * The diff walks the cells row by row; for a changed cell it moves the cursor unless it is already
 * there, sends the colours that differ from those last sent, and writes the glyph. The pen lives
 * for one call, so the colours in force count as unknown at the start unless the screen is cleared
 * first. Colour codes are looked up in a map built once from the text colours and the default
 * palette.
 */
#include "platform/terminal/term_render.h"

#include <charconv>
#include <cstring>

#include "platform/display/palette.h"
#include "platform/display/utf8.h"

void TermScreen::reset(int new_rows, int new_cols) {
  rows = new_rows;
  cols = new_cols;
  cells.assign(static_cast<size_t>(rows) * cols, TermCell{});
  cursor_visible = false;
  cursor_row = 0;
  cursor_col = 0;
}

namespace {

// The PC numbers its colours blue-first (1 blue, 4 red); ANSI red-first.
constexpr uint8_t DOS_TO_ANSI[16] = {0, 4, 2, 6, 1, 5, 3, 7,
                                     8, 12, 10, 14, 9, 13, 11, 15};

// Squared distance: callers only compare results, so no root is needed, and the largest, 3 * 255 *
// 255, fits an int.
int distance(uint32_t a, uint32_t b) {
  int dr = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
  int dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
  int db = int(a & 0xFF) - int(b & 0xFF);
  return dr * dr + dg * dg + db * db;
}

uint8_t nearest_ansi(uint32_t rgb) {
  int best = 0;
  for (int i = 1; i < 16; ++i)
    if (distance(rgb, TEXT_COLOURS[i]) < distance(rgb, TEXT_COLOURS[best]))
      best = i;
  // The search runs in the PC's order, so its index is converted last; on a tie the lower index
  // wins.
  return DOS_TO_ANSI[best];
}

TermColourMap build_term_colour_map() {
  TermColourMap map{};
  const uint32_t* palette = vga_default_palette();
  for (int i = 0; i < 256; ++i) {
    map.rgb[i] = palette[i];
    map.ansi[i] = nearest_ansi(palette[i]);
  }
  // The entry for TERM_DEFAULT_COLOUR stays zero; append_colour handles that code before any
  // lookup.
  for (int i = 0; i < 16; ++i) {
    map.rgb[TERM_TEXT_COLOUR + i] = TEXT_COLOURS[i];
    map.ansi[TERM_TEXT_COLOUR + i] = DOS_TO_ANSI[i];
  }
  return map;
}

void append_number(std::string& out, int value) {
  char digits[12];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// The SGR parameters of one colour; base 30 for the foreground, 40 for the
// background.
void append_colour(std::string& out, uint16_t code, int base,
                   const TermColourMap& colours, TermColourDepth depth) {
  if (code == TERM_DEFAULT_COLOUR) {
    append_number(out, base + 9);
  } else if (depth == TermColourDepth::truecolor) {
    uint32_t rgb = colours.rgb[code];
    append_number(out, base + 8);
    out += ";2;";
    append_number(out, int((rgb >> 16) & 0xFF));
    out += ';';
    append_number(out, int((rgb >> 8) & 0xFF));
    out += ';';
    append_number(out, int(rgb & 0xFF));
  } else {
    int ansi = colours.ansi[code];
    // Bright colours sit 60 above the normal ones: ansi 12 gives 94 as foreground, 104 as
    // background.
    append_number(out, ansi < 8 ? base + ansi : base + 60 + ansi - 8);
  }
}

// The colours in force on the terminal, as far as the output so far knows.
struct Pen {
  bool known = false;
  uint16_t fg = 0;
  uint16_t bg = 0;
};

void set_pen(std::string& out, Pen& pen, const TermCell& cell,
             const TermColourMap& colours, TermColourDepth depth) {
  // A blank shows no foreground, so its colour need not be set.
  bool fg = (!pen.known || pen.fg != cell.fg) && cell.glyph != U' ';
  bool bg = !pen.known || pen.bg != cell.bg;
  if (!fg && !bg)
    return;
  out += "\x1b[";
  if (fg)
    append_colour(out, cell.fg, 30, colours, depth);
  if (fg && bg)
    out += ';';
  if (bg)
    append_colour(out, cell.bg, 40, colours, depth);
  out += 'm';
  // TERM_COLOUR_CODES is one past the last valid code, so the next visible glyph finds a mismatch
  // and sends its foreground.
  if (!pen.known) {
    // A blank drawn first leaves the foreground as it was, which is
    // unknown: keep it so.
    pen.fg = fg ? cell.fg : TERM_COLOUR_CODES;
    pen.known = true;
  } else if (fg) {
    pen.fg = cell.fg;
  }
  pen.bg = cell.bg;
}

void move_to(std::string& out, int row, int col, int at_row, int at_col) {
  out += "\x1b[";
  // From column 5 to 9 on one row this sends 4 and C; moves left, to another row or from an
  // unknown column use absolute positions, which count from 1.
  if (row == at_row && at_col >= 0 && col > at_col) {
    append_number(out, col - at_col); // forward on the same line
    out += 'C';
    return;
  }
  append_number(out, row + 1);
  out += ';';
  append_number(out, col + 1);
  out += 'H';
}

} // namespace

const TermColourMap& term_colour_map() {
  static const TermColourMap map = build_term_colour_map();
  return map;
}

TermColourDepth term_colour_depth_from_env(const char* colorterm) {
  if (colorterm && (std::strcmp(colorterm, "truecolor") == 0 ||
                    std::strcmp(colorterm, "24bit") == 0))
    return TermColourDepth::truecolor;
  return TermColourDepth::ansi16;
}

void term_render_diff(const TermScreen& before, const TermScreen& after,
                 const TermColourMap& colours, TermColourDepth depth,
                 std::string& out) {
  static const TermCell blank{};
  bool full = before.rows != after.rows || before.cols != after.cols;
  Pen pen;
  // A hidden cursor's place is not relied on, so the first move is then absolute.
  bool cursor_shown = !full && before.cursor_visible;
  // Where the terminal's cursor is; -1: not known.
  int at_row = cursor_shown ? before.cursor_row : -1;
  int at_col = cursor_shown ? before.cursor_col : -1;
  if (full) {
    // Colours are reset before the clear, as terminals may erase with the current background.
    out += "\x1b[0m\x1b[?25l\x1b[2J";
    pen = {true, TERM_DEFAULT_COLOUR, TERM_DEFAULT_COLOUR};
  }
  for (int r = 0; r < after.rows; ++r) {
    for (int c = 0; c < after.cols; ++c) {
      const TermCell& want = after.at(r, c);
      // After a clear, cells equal to the blank need no output; before is not indexed then, since
      // its size differs.
      if (want == (full ? blank : before.at(r, c)))
        continue;
      if (cursor_shown) {
        out += "\x1b[?25l"; // no cursor flickering across the drawing
        cursor_shown = false;
      }
      if (r != at_row || c != at_col)
        move_to(out, r, c, at_row, at_col);
      set_pen(out, pen, want, colours, depth);
      utf8_append(out, want.glyph);
      // Past the last column (wrapping is off) the cursor stays put.
      at_row = r;
      at_col = c + 1 < after.cols ? c + 1 : -1;
    }
  }
  if (after.cursor_visible) {
    if (at_row != after.cursor_row || at_col != after.cursor_col)
      move_to(out, after.cursor_row, after.cursor_col, -1, -1);
    // Still shown here means that no cell was drawn, so a cursor that merely moved needs no show
    // sequence.
    if (!cursor_shown)
      out += "\x1b[?25h";
  } else if (cursor_shown) {
    out += "\x1b[?25l";
  }
}
