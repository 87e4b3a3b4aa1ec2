#include "platform/terminal/term_compose.h"

#include <algorithm>
#include <cstdio>

#include "platform/console.h"
#include "platform/display/cp437.h"
#include "platform/display/font8x8.h"
#include "platform/frame.h"

namespace {

void blank(TermScreen& out) {
  std::fill(out.cells.begin(), out.cells.end(), TermCell{});
  out.cursor_visible = false;
}

char32_t glyph(uint8_t ch, TermGlyphs glyphs) {
  if (glyphs == TermGlyphs::ascii)
    return static_cast<unsigned char>(cp437_to_ascii(ch));
  // Byte 0 shows as a blank; sent as NUL it would not move the cursor.
  return ch == 0 ? U' ' : cp437_to_unicode(ch);
}

// Where a block of rows x cols goes: centred, with the notice line below
// it when the terminal has a line to spare (-1: none).
struct Placement {
  int top, left, notice_row;
};

Placement centre(int rows, int cols, const TermScreen& out) {
  bool spare = out.rows > rows;
  int top = std::max(0, (out.rows - rows - (spare ? 1 : 0)) / 2);
  return {top, std::max(0, (out.cols - cols) / 2), spare ? top + rows : -1};
}

// The notice goes on `row` from column `left`, or further left where it
// would be cut otherwise, and is cut at the terminal's width.
void put_notice(TermScreen& out, int row, int left, const TermNotice& notice) {
  if (row < 0 || row >= out.rows || notice.empty())
    return;
  std::string_view text = notice.text();
  for (int c = 0; c < out.cols; ++c)
    out.at(row, c) = TermCell{};
  int start = std::clamp(out.cols - static_cast<int>(text.size()), 0, left);
  for (int i = 0; i < static_cast<int>(text.size()) && start + i < out.cols; ++i)
    out.at(row, start + i).glyph = static_cast<unsigned char>(text[i]);
  if (out.cursor_row == row)
    out.cursor_visible = false;
}

bool printed(ConsoleCell cell) { return cell.ch != ' ' || cell.attr != 0; }

// The 8 x 8 text as characters on the picture. Text cell (row r, column c)
// covers the picture cells whose pixels begin inside it, so a picture cell
// that straddles its edge (and may show a live cell beside the text) stays
// picture. A run of printed cells is written from its first cell on, one
// character a terminal cell, on a blank in the text's background: the
// characters then stay together where the picture spreads a glyph over
// several cells. A picture of fewer than 25 rows or 40 columns puts the
// text rows and columns one to a cell, as far as they go.
void overlay_text(const TermGraphicsScreen& screen, const TermPicture& picture,
                  TermGlyphs glyphs, TermScreen& out) {
  int scale_rows = std::max(picture.rows, CONSOLE_LINES);
  int scale_cols = std::max(picture.cols, CONSOLE_GRAPHICS_COLUMNS);
  auto first_row = [&](int r) {
    return (r * scale_rows + CONSOLE_LINES - 1) / CONSOLE_LINES;
  };
  auto first_col = [&](int c) {
    return (c * scale_cols + CONSOLE_GRAPHICS_COLUMNS - 1) / CONSOLE_GRAPHICS_COLUMNS;
  };
  for (int r = 0; r < CONSOLE_LINES; ++r) {
    int row0 = first_row(r), row1 = std::min(first_row(r + 1), picture.rows);
    if (row0 >= picture.rows)
      break;
    const ConsoleCell* line = screen.text[r];
    for (int c = 0; c < CONSOLE_GRAPHICS_COLUMNS;) {
      if (!printed(line[c])) {
        ++c;
        continue;
      }
      int end = c;
      while (end < CONSOLE_GRAPHICS_COLUMNS && printed(line[end]))
        ++end;
      int col0 = first_col(c), col1 = std::min(first_col(end), picture.cols);
      for (int y = row0; y < row1; ++y)
        for (int x = col0; x < col1; ++x)
          out.at(picture.top + y, picture.left + x) = {U' ', TEXT_BLACK, TEXT_BLACK};
      for (int i = c; i < end && col0 + i - c < picture.cols; ++i)
        out.at(picture.top + row0, picture.left + col0 + i - c) = {
            glyph(line[i].ch, glyphs), line[i].attr, TEXT_BLACK};
      c = end;
    }
  }
}

// The picture of a style for this terminal. A reduced one leaves a line for
// the notice that says so, unless the text would then have fewer than its
// 25 rows.
TermPicture fit(TermPictureStyle style, const TermScreen& out) {
  TermPicture picture = term_picture_fit(style, out.rows, out.cols);
  if (!term_picture_full(picture) && picture.rows == out.rows && out.rows > CONSOLE_LINES)
    picture = term_picture_fit(style, out.rows - 1, out.cols);
  return picture;
}

// Half blocks at full resolution show the 8 x 8 text as it is; any other
// picture has the text as characters.
bool text_as_characters(TermGlyphs glyphs, const TermScreen& out) {
  return glyphs == TermGlyphs::ascii ||
         !term_picture_full(fit(TermPictureStyle::half_blocks, out));
}

// The style to try first: braille where the terminal has it and half
// blocks are reduced.
TermPicture first_choice(TermGlyphs glyphs, const TermScreen& out) {
  if (glyphs == TermGlyphs::ascii)
    return fit(TermPictureStyle::solid, out);
  TermPicture half = fit(TermPictureStyle::half_blocks, out);
  if (term_picture_full(half) || glyphs == TermGlyphs::no_braille)
    return half;
  return fit(TermPictureStyle::braille, out);
}

// Centres the picture and draws it; returns the pixels it keeps.
int place_and_draw(const uint8_t* frame, TermPicture& picture, TermScreen& out) {
  Placement at = centre(picture.rows, picture.cols, out);
  picture.top = at.top;
  picture.left = at.left;
  return term_picture_draw(frame, picture, out);
}

// The frame with the cells of printed text blanked, as their background:
// the characters stand for them, and their glyphs' pixels would otherwise
// show in the picture cells round the characters.
void blank_text_cells(const TermGraphicsScreen& screen, uint8_t* frame) {
  std::copy_n(screen.frame, FRAME_PICTURE_BYTES, frame);
  for (int r = 0; r < CONSOLE_LINES; ++r)
    for (int c = 0; c < CONSOLE_GRAPHICS_COLUMNS; ++c)
      if (printed(screen.text[r][c]))
        for (int y = 0; y < GLYPH_SIZE; ++y)
          std::fill_n(frame + (r * GLYPH_SIZE + y) * FRAME_WIDTH + c * GLYPH_SIZE, GLYPH_SIZE,
                      TEXT_BLACK);
}

} // namespace

void term_text_screen_capture(TermTextScreen& text) {
  for (int r = 0; r < CONSOLE_LINES; ++r)
    for (int c = 0; c < CONSOLE_TEXT_COLUMNS; ++c)
      text.cells[r][c] = console_cell(r, c);
  text.cursor_visible = console_cursor_visible();
  text.cursor_row = console_cursor_row();
  text.cursor_col = console_cursor_column();
}

void term_graphics_screen_capture(TermGraphicsScreen& screen) {
  screen.frame = frame_bytes();
  for (int r = 0; r < CONSOLE_LINES; ++r)
    for (int c = 0; c < CONSOLE_GRAPHICS_COLUMNS; ++c)
      screen.text[r][c] = console_cell(r, c);
}

TermTextOrigin term_compose_text(const TermTextScreen& text, TermGlyphs glyphs, const TermNotice& facts,
                                 TermScreen& out) {
  blank(out);
  bool fits = out.rows >= CONSOLE_LINES && out.cols >= CONSOLE_TEXT_COLUMNS;
  Placement at = fits ? centre(CONSOLE_LINES, CONSOLE_TEXT_COLUMNS, out)
                      : Placement{0, 0, out.rows - 1};
  int rows = std::min(out.rows, CONSOLE_LINES);
  int cols = std::min(out.cols, CONSOLE_TEXT_COLUMNS);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      ConsoleCell cell = text.cells[r][c];
      out.at(at.top + r, at.left + c) = {
          glyph(cell.ch, glyphs), uint16_t(TERM_TEXT_COLOUR + (cell.attr & 0x0F)),
          uint16_t(TERM_TEXT_COLOUR + ((cell.attr >> 4) & 0x07))};
    }
  }
  out.cursor_visible = text.cursor_visible && text.cursor_row < rows &&
                       text.cursor_col < cols;
  out.cursor_row = at.top + text.cursor_row;
  out.cursor_col = at.left + text.cursor_col;
  TermNotice notice;
  if (!fits)
    notice.add("TESSORA needs a terminal of at least 80 x 25 characters");
  notice.add(facts);
  if (glyphs == TermGlyphs::ascii)
    notice.add(term_glyphs_notice(glyphs));
  put_notice(out, at.notice_row, at.left, notice);
  return {at.top, at.left};
}

TermPicture term_compose_graphics(const TermGraphicsScreen& screen, TermGlyphs glyphs,
                                  const TermNotice& facts, TermScreen& out) {
  blank(out);
  bool as_characters = text_as_characters(glyphs, out);
  uint8_t without_text[FRAME_PICTURE_BYTES];
  const uint8_t* frame = screen.frame;
  if (as_characters) {
    blank_text_cells(screen, without_text);
    frame = without_text;
  }
  TermPicture picture = first_choice(glyphs, out);
  int kept = place_and_draw(frame, picture, out);
  if (picture.style == TermPictureStyle::braille && kept < FRAME_PICTURE_BYTES) {
    TermPicture half = fit(TermPictureStyle::half_blocks, out);
    if (term_picture_kept(frame, half) >= kept) {
      blank(out);
      picture = half;
      place_and_draw(frame, picture, out);
    }
  }
  if (as_characters)
    overlay_text(screen, picture, glyphs, out);

  TermNotice notice;
  notice.add(facts);
  if (as_characters)
    notice.add(term_glyphs_notice(glyphs));
  if (!term_picture_full(picture)) {
    TermPicture full = term_picture_fit(picture.style, FRAME_HEIGHT, FRAME_WIDTH);
    char text[96];
    std::snprintf(text, sizeof text,
                  "Reduced: full resolution at %d x %d", full.cols, full.rows);
    notice.add(text);
  }
  // The line below the picture, where the terminal has one.
  put_notice(out, picture.top + picture.rows, picture.left, notice);
  return picture;
}
