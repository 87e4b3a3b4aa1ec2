/*
 * Finds which parts of the picture need redrawing by keeping a copy of the display as last shown.
 * take() compares the live cells or frame with that copy through text_strips or graphics_strips,
 * which widen one horizontal span per text line and update the copy as they go; it then turns the
 * spans into rectangles. Since the copy is updated during the comparison, a change is reported
 * once, and the caller has to draw what it is given.
 */
#include "platform/window/window_changes.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

constexpr int CELL_WIDTH = SCREEN_WIDTH / CONSOLE_TEXT_COLUMNS;
constexpr int STRIP_HEIGHT = SCREEN_HEIGHT / CONSOLE_LINES;
constexpr int FRAME_ROWS_PER_STRIP = FRAME_HEIGHT / CONSOLE_LINES;
constexpr int PICTURE_PIXELS_PER_FRAME_PIXEL = SCREEN_WIDTH / FRAME_WIDTH;

} // namespace

void PictureChanges::text_strips(bool cursor_on, Strip strips[CONSOLE_LINES]) {
  for (int row = 0; row < CONSOLE_LINES; ++row) {
    Strip& strip = strips[row];
    for (int column = 0; column < CONSOLE_TEXT_COLUMNS; ++column) {
      const ConsoleCell now = console_cell(row, column);
      ConsoleCell& shown = cells_[row][column];
      if (now.ch == shown.ch && now.attr == shown.attr)
        continue;
      shown = now;
      strip.begin = std::min(strip.begin, column * CELL_WIDTH);
      strip.end = std::max(strip.end, (column + 1) * CELL_WIDTH);
    }
  }
  // A hidden cursor and the dark blink phase both become NONE, so a blink is handled like a move.
  const bool drawn = cursor_on && console_cursor_visible();
  const int row = drawn ? console_cursor_row() : NONE;
  const int column = drawn ? console_cursor_column() : NONE;
  if (row == cursor_row_ && column == cursor_column_)
    return;
  // Both places need redrawing: the old one to erase the cursor, the new one to draw it.
  for (const auto& [r, c] : {std::pair{cursor_row_, cursor_column_}, std::pair{row, column}}) {
    if (r == NONE)
      continue;
    strips[r].begin = std::min(strips[r].begin, c * CELL_WIDTH);
    strips[r].end = std::max(strips[r].end, (c + 1) * CELL_WIDTH);
  }
  cursor_row_ = row;
  cursor_column_ = column;
}

void PictureChanges::graphics_strips(Strip strips[CONSOLE_LINES]) {
  const uint8_t* frame = frame_bytes();
  for (int y = 0; y < FRAME_HEIGHT; ++y) {
    const uint8_t* now = frame + y * FRAME_WIDTH;
    uint8_t* shown = frame_ + y * FRAME_WIDTH;
    if (std::memcmp(now, shown, FRAME_WIDTH) == 0)
      continue;
    int first = 0, last = FRAME_WIDTH;
    // memcmp found a difference, so both scans stop inside the row, with first < last.
    while (now[first] == shown[first])
      ++first;
    while (now[last - 1] == shown[last - 1])
      --last;
    std::memcpy(shown + first, now + first, static_cast<size_t>(last - first));
    Strip& strip = strips[y / FRAME_ROWS_PER_STRIP];
    strip.begin = std::min(strip.begin, first * PICTURE_PIXELS_PER_FRAME_PIXEL);
    strip.end = std::max(strip.end, last * PICTURE_PIXELS_PER_FRAME_PIXEL);
  }
}

int PictureChanges::take(bool cursor_on, PixelRect changed[MAX_PICTURE_CHANGES]) {
  Strip strips[CONSOLE_LINES];
  // The inverted span counts as empty, and min and max turn it into exactly the first change
  // found.
  std::fill(std::begin(strips), std::end(strips), Strip{SCREEN_WIDTH, 0});
  const int mode = console_mode();
  if (mode != mode_) {
    // Everything is new: take the whole display, report the whole picture.
    mode_ = mode;
    cursor_row_ = cursor_column_ = NONE;
    std::fill(&cells_[0][0], &cells_[0][0] + CONSOLE_LINES * CONSOLE_TEXT_COLUMNS,
              ConsoleCell{0, 0});
    std::memset(frame_, 0, sizeof frame_);
    // Both run whatever the mode, only to refill the copies; the strips they mark are ignored
    // here.
    text_strips(cursor_on, strips);
    graphics_strips(strips);
    changed[0] = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    return 1;
  }
  if (mode == VIDEO_MODE_GRAPHICS)
    graphics_strips(strips);
  else
    text_strips(cursor_on, strips);

  // Neighbouring strips become one rectangle spanning both.
  int count = 0;
  for (int row = 0; row < CONSOLE_LINES; ++row) {
    const Strip& strip = strips[row];
    if (strip.begin >= strip.end)
      continue;
    PixelRect& last = changed[count > 0 ? count - 1 : 0];
    if (count > 0 && last.y + last.height == row * STRIP_HEIGHT) {
      const int right = std::max(last.x + last.width, strip.end);
      last.x = std::min(last.x, strip.begin);
      last.width = right - last.x;
      last.height += STRIP_HEIGHT;
    } else {
      changed[count++] = {strip.begin, row * STRIP_HEIGHT, strip.end - strip.begin, STRIP_HEIGHT};
    }
  }
  return count;
}
