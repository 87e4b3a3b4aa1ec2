#include "platform/terminal/term_picture.h"

#include <algorithm>
#include <bit>

#include "platform/console.h"
#include "platform/frame.h"

namespace {

constexpr char32_t UPPER_HALF_BLOCK = U'\u2580';
constexpr char32_t LEFT_HALF_BLOCK = U'\u258C';
constexpr char32_t BRAILLE_BLANK = U'\u2800';
// Both whites of the palette, the text colour and the grey ramp's last: the
// live cells of the run and of the editor (31), of a redrawn view (15), and
// the run screen's text.
constexpr uint8_t WHITE_RAMP = 31;

bool is_white(uint8_t c) { return c == TEXT_WHITE || c == WHITE_RAMP; }

struct Reduced {
  uint8_t colour;
  int count; // source pixels of that colour in the area
};

// The colour a reduced pixel shows for the source pixels it covers: white
// if any is white, so no live cell vanishes; else the most frequent colour
// other than black, so thin lines (the border, cells that have lived) stay.
class Reducer {
public:
  explicit Reducer(const uint8_t* frame) : frame_(frame) {}

  Reduced reduce(int x0, int x1, int y0, int y1) {
    if (x1 - x0 == 1 && y1 - y0 == 1) // full resolution: the pixel itself
      return {frame_[y0 * FRAME_WIDTH + x0], 1};
    Reduced white{TEXT_BLACK, 0}, other{TEXT_BLACK, 0};
    for (int y = y0; y < y1; ++y) {
      const uint8_t* row = frame_ + y * FRAME_WIDTH;
      for (int x = x0; x < x1; ++x) {
        uint8_t c = row[x];
        int n = ++counts_[c];
        Reduced& best = is_white(c) ? white : other;
        if (c != TEXT_BLACK && n > best.count)
          best = {c, n};
      }
    }
    Reduced result = white.count > 0 ? white : other;
    if (result.count == 0)
      result = {TEXT_BLACK, counts_[TEXT_BLACK]};
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        counts_[frame_[y * FRAME_WIDTH + x]] = 0;
    return result;
  }

  int count(int x0, int x1, int y0, int y1, uint8_t colour) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        n += frame_[y * FRAME_WIDTH + x] == colour;
    return n;
  }

private:
  const uint8_t* frame_;
  int counts_[256] = {};
};

// Where reduced pixels fall in the frame: reduced column i covers source
// columns [x(i), x(i + 1)), and alike for rows; every source pixel falls in
// exactly one reduced pixel.
// The edges are worked out once a picture: a division for every pixel would
// be most of its cost.
class Grid {
public:
  // An empty picture (a terminal too small for one cell) has no edges.
  Grid(int width, int height) {
    for (int i = 0; width > 0 && i <= width; ++i)
      x_[i] = i * FRAME_WIDTH / width;
    for (int j = 0; height > 0 && j <= height; ++j)
      y_[j] = j * FRAME_HEIGHT / height;
  }
  int x(int i) const { return x_[i]; }
  int y(int j) const { return y_[j]; }

private:
  int x_[FRAME_WIDTH + 1];
  int y_[FRAME_HEIGHT + 1];
};

// The braille pattern's bit for the dot at (dx, dy) of its 2 x 4.
constexpr uint8_t braille_bit(int dx, int dy) {
  return dy < 3 ? uint8_t(1 << (dy + 3 * dx)) : uint8_t(0x40 << dx);
}

// Masks over the eight dots, numbered dy * 2 + dx.
constexpr unsigned TOP_HALF = 0x0F, BOTTOM_HALF = 0xF0, LEFT_HALF = 0x55, RIGHT_HALF = 0xAA;

class CellMaker {
public:
  CellMaker(const uint8_t* frame, const TermPicture& picture)
      : reducer_(frame), style_(picture.style),
        grid_(picture.cols * term_picture_cell_width(picture.style),
              picture.rows * term_picture_cell_height(picture.style)) {}

  // The cell at (row, col) of the picture; kept: the source pixels it
  // shows in their own colour.
  TermCell make(int row, int col, int& kept) {
    switch (style_) {
    case TermPictureStyle::half_blocks: {
      Reduced top = reduce(col, 2 * row, 1, 1), bottom = reduce(col, 2 * row + 1, 1, 1);
      kept = top.count + bottom.count;
      return {UPPER_HALF_BLOCK, top.colour, bottom.colour};
    }
    case TermPictureStyle::solid: {
      Reduced both = reduce(col, 2 * row, 1, 2);
      kept = both.count;
      return {U' ', both.colour, both.colour};
    }
    case TermPictureStyle::braille: break;
    }
    return braille(row, col, kept);
  }

private:
  Reduced reduce(int i, int j, int across, int down) {
    return reducer_.reduce(grid_.x(i), grid_.x(i + across), grid_.y(j), grid_.y(j + down));
  }

  TermCell braille(int row, int col, int& kept);

  Reducer reducer_;
  TermPictureStyle style_;
  Grid grid_;
};

TermCell CellMaker::braille(int row, int col, int& kept) {
  Reduced dots[8];
  for (int dy = 0; dy < 4; ++dy)
    for (int dx = 0; dx < 2; ++dx)
      dots[dy * 2 + dx] = reduce(2 * col + dx, 4 * row + dy, 1, 1);

  // The two colours shown: a white first if any (so no live cell is lost),
  // else the colour of the most dots; then the colour of the most other
  // dots, one that is not white where there is one.
  int tally[8]; // dots of the same colour as dot i
  bool white = false;
  for (int i = 0; i < 8; ++i) {
    tally[i] = 0;
    for (const Reduced& d : dots)
      tally[i] += d.colour == dots[i].colour;
    white = white || is_white(dots[i].colour);
  }
  int first = -1; // a dot of each of the two colours
  for (int i = 0; i < 8; ++i)
    if ((!white || is_white(dots[i].colour)) && (first < 0 || tally[i] > tally[first]))
      first = i;
  int second = -1;
  for (int i = 0; i < 8; ++i) {
    uint8_t c = dots[i].colour;
    if (c == dots[first].colour)
      continue;
    bool known = second >= 0;
    bool whiter = known && is_white(dots[second].colour) && !is_white(c);
    bool as_white = known && is_white(dots[second].colour) == is_white(c);
    if (!known || whiter || (as_white && tally[i] > tally[second]))
      second = i;
  }
  uint8_t colour_a = dots[first].colour, colour_b = dots[second < 0 ? first : second].colour;
  // A lesser white shows as the white; any other colour as the one of the
  // two that is not white, or else the more frequent.
  uint8_t rest = is_white(colour_a) ? colour_b : colour_a;

  unsigned mask_a = 0;
  kept = 0;
  for (int i = 0; i < 8; ++i) {
    uint8_t shown = dots[i].colour;
    if (shown != colour_a && shown != colour_b)
      shown = is_white(shown) && is_white(colour_a) ? colour_a : rest;
    if (shown == colour_a)
      mask_a |= 1u << i;
    if (shown == dots[i].colour) {
      kept += dots[i].count;
    } else {
      int dx = i % 2, dy = i / 2;
      kept += reducer_.count(grid_.x(2 * col + dx), grid_.x(2 * col + dx + 1),
                             grid_.y(4 * row + dy), grid_.y(4 * row + dy + 1), shown);
    }
  }
  uint8_t a = colour_a, b = colour_b;
  if (mask_a == 0xFF)
    return {U' ', a, a};
  switch (mask_a) {
  case TOP_HALF: return {UPPER_HALF_BLOCK, a, b};
  case BOTTOM_HALF: return {UPPER_HALF_BLOCK, b, a};
  case LEFT_HALF: return {LEFT_HALF_BLOCK, a, b};
  case RIGHT_HALF: return {LEFT_HALF_BLOCK, b, a};
  default: break;
  }
  // Dots in the colour of fewer of them, on the other: a solid area with a
  // speck reads as solid.
  bool ink_a = std::popcount(mask_a) <= 4;
  unsigned ink = ink_a ? mask_a : ~mask_a & 0xFF;
  uint8_t bits = 0;
  for (int i = 0; i < 8; ++i)
    if (ink & (1u << i))
      bits |= braille_bit(i % 2, i / 2);
  return {char32_t(BRAILLE_BLANK + bits), ink_a ? a : b, ink_a ? b : a};
}

} // namespace

int term_picture_cell_width(TermPictureStyle style) {
  return style == TermPictureStyle::braille ? 2 : 1;
}

int term_picture_cell_height(TermPictureStyle style) {
  return style == TermPictureStyle::braille ? 4 : 2;
}

TermPicture term_picture_fit(TermPictureStyle style, int rows, int cols) {
  int cw = term_picture_cell_width(style), ch = term_picture_cell_height(style);
  int max_cols = std::clamp(cols, 0, FRAME_WIDTH / cw);
  int max_rows = std::clamp(rows, 0, FRAME_HEIGHT / ch);
  TermPicture picture{style, 0, 0, FRAME_HEIGHT * max_cols * cw / FRAME_WIDTH / ch, max_cols};
  if (picture.rows > max_rows)
    picture = {style, 0, 0, max_rows, FRAME_WIDTH * max_rows * ch / FRAME_HEIGHT / cw};
  if (picture.rows == 0 || picture.cols == 0)
    picture.rows = picture.cols = 0;
  return picture;
}

bool term_picture_full(const TermPicture& picture) {
  return picture.cols * term_picture_cell_width(picture.style) == FRAME_WIDTH &&
         picture.rows * term_picture_cell_height(picture.style) == FRAME_HEIGHT;
}

int term_picture_draw(const uint8_t* frame, const TermPicture& picture, TermScreen& out) {
  CellMaker maker(frame, picture);
  int total = 0, kept;
  for (int r = 0; r < picture.rows; ++r)
    for (int c = 0; c < picture.cols; ++c) {
      out.at(picture.top + r, picture.left + c) = maker.make(r, c, kept);
      total += kept;
    }
  return total;
}

int term_picture_kept(const uint8_t* frame, const TermPicture& picture) {
  CellMaker maker(frame, picture);
  int total = 0, kept;
  for (int r = 0; r < picture.rows; ++r)
    for (int c = 0; c < picture.cols; ++c) {
      maker.make(r, c, kept);
      total += kept;
    }
  return total;
}
