#include "platform/terminal/term_compose.h"

#include <algorithm>
#include <cstdio>

#include "platform/display/cp437.h"
#include "platform/frame.h"

namespace {

constexpr char32_t UPPER_HALF_BLOCK = U'\u2580';
// Both whites of the palette: the live cells of the run and of the editor
// (31), of a redrawn view (15), and the run screen's text.
constexpr uint8_t WHITE = 15, WHITE_RAMP = 31;
constexpr uint8_t BLACK = 0;

void blank(TermScreen& out) {
  std::fill(out.cells.begin(), out.cells.end(), TermCell{});
  out.cursor_visible = false;
}

// The notice goes on `row`, cut at the terminal's width.
void put_notice(TermScreen& out, int row, const char* text) {
  for (int c = 0; c < out.cols; ++c)
    out.at(row, c) = TermCell{};
  for (int c = 0; c < out.cols && text[c] != '\0'; ++c)
    out.at(row, c).glyph = static_cast<unsigned char>(text[c]);
}

// The colour a reduced pixel shows for the source pixels it covers: white
// if any is white, so no live cell vanishes; else the most frequent colour
// other than black, so thin lines (the border, cells that have lived) stay.
class Reducer {
public:
  explicit Reducer(const uint8_t* frame) : frame_(frame) {}

  uint8_t colour(int x0, int x1, int y0, int y1) {
    uint8_t best = BLACK;
    int best_count = 0;
    bool white = false;
    for (int y = y0; y < y1 && !white; ++y) {
      for (int x = x0; x < x1; ++x) {
        uint8_t c = frame_[y * FRAME_WIDTH + x];
        if (c == WHITE || c == WHITE_RAMP) {
          best = c;
          white = true;
          break;
        }
        if (c != BLACK && ++counts_[c] > best_count) {
          best = c;
          best_count = counts_[c];
        }
      }
    }
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        counts_[frame_[y * FRAME_WIDTH + x]] = 0;
    return best;
  }

private:
  const uint8_t* frame_;
  int counts_[256] = {};
};

void compose_full_picture(const uint8_t* frame, TermScreen& out) {
  for (int r = 0; r < TERM_FULL_PICTURE_ROWS; ++r) {
    const uint8_t* top = frame + (2 * r) * FRAME_WIDTH;
    const uint8_t* bottom = top + FRAME_WIDTH;
    for (int c = 0; c < FRAME_WIDTH; ++c)
      out.at(r, c) = {UPPER_HALF_BLOCK, top[c], bottom[c]};
  }
}

int compose_reduced_picture(const uint8_t* frame, TermScreen& out) {
  int picture_rows = out.rows - 1; // the last line holds the notice
  // The largest picture of the frame's shape that fits, in half-block
  // pixels; every source pixel falls in exactly one reduced pixel.
  int width, height;
  if (out.cols * FRAME_HEIGHT <= 2 * picture_rows * FRAME_WIDTH) {
    width = out.cols;
    height = (FRAME_HEIGHT * width / FRAME_WIDTH) & ~1;
  } else {
    height = 2 * picture_rows;
    width = FRAME_WIDTH * height / FRAME_HEIGHT;
  }
  Reducer reducer(frame);
  for (int r = 0; r < height / 2; ++r) {
    int y0 = 2 * r * FRAME_HEIGHT / height;
    int y1 = (2 * r + 1) * FRAME_HEIGHT / height;
    int y2 = (2 * r + 2) * FRAME_HEIGHT / height;
    for (int c = 0; c < width; ++c) {
      int x0 = c * FRAME_WIDTH / width;
      int x1 = (c + 1) * FRAME_WIDTH / width;
      out.at(r, c) = {UPPER_HALF_BLOCK, reducer.colour(x0, x1, y0, y1),
                      reducer.colour(x0, x1, y1, y2)};
    }
  }
  char notice[128];
  std::snprintf(notice, sizeof notice,
                "Reduced picture: full resolution needs a terminal of %d x %d "
                "characters (this one is %d x %d)",
                TERM_FULL_PICTURE_COLUMNS, TERM_FULL_PICTURE_ROWS, out.cols,
                out.rows);
  put_notice(out, height / 2, notice);
  return height / 2 + 1;
}

} // namespace

int term_compose_text(const TermTextScreen& text, TermScreen& out) {
  blank(out);
  int rows = std::min(out.rows, CONSOLE_LINES);
  int cols = std::min(out.cols, CONSOLE_TEXT_COLUMNS);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      ConsoleCell cell = text.cells[r][c];
      out.at(r, c) = {cp437_to_unicode(cell.ch),
                      uint16_t(TERM_TEXT_COLOUR + (cell.attr & 0x0F)),
                      uint16_t(TERM_TEXT_COLOUR + ((cell.attr >> 4) & 0x07))};
    }
  }
  out.cursor_visible = text.cursor_visible && text.cursor_row < rows &&
                       text.cursor_col < cols;
  out.cursor_row = text.cursor_row;
  out.cursor_col = text.cursor_col;
  if (out.rows < CONSOLE_LINES || out.cols < CONSOLE_TEXT_COLUMNS) {
    put_notice(out, out.rows - 1,
               "TESSORA needs a terminal of at least 80 x 25 characters");
    if (out.cursor_row == out.rows - 1)
      out.cursor_visible = false;
    return out.rows;
  }
  return CONSOLE_LINES;
}

int term_compose_graphics(const uint8_t* frame, TermScreen& out) {
  blank(out);
  if (out.rows >= TERM_FULL_PICTURE_ROWS && out.cols >= TERM_FULL_PICTURE_COLUMNS) {
    compose_full_picture(frame, out);
    return TERM_FULL_PICTURE_ROWS;
  }
  if (out.rows >= 1 && out.cols >= 1)
    return compose_reduced_picture(frame, out);
  return out.rows;
}

void term_compose_status(TermScreen& out, int row, const char* text) {
  if (row < out.rows)
    put_notice(out, row, text);
}
