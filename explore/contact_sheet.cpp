/*
 * Lays the tiles out on one grey pixel buffer, row by row, and encodes it as a PNG. Sheet size and
 * tile positions use the same cell pitch, so the two must change together.
 */
#include "explore/contact_sheet.h"

#include <vector>

#include "explore/picture_text.h"
#include "platform/display/png_writer.h"

namespace {

constexpr int COLUMNS = 4;
constexpr int GAP = 4; // between tiles and round the sheet
constexpr uint8_t LIVE = 255, DEAD = 0, EDGE = 64, LABEL = 200, BACKGROUND = 32;

} // namespace

std::string contact_sheet_png(std::span<const SheetTile> tiles) {
  if (tiles.empty())
    return {};
  const int count = static_cast<int>(tiles.size());
  // Rows round up: 5 tiles take 4 columns and 2 rows, while 3 tiles make a sheet 3 wide.
  const int columns = std::min(count, COLUMNS), rows = (count + COLUMNS - 1) / COLUMNS;
  const int width = GAP + columns * (GRID_COLS + GAP);
  const int height = GAP + rows * (GRID_ROWS + 8 + 2 * GAP);
  std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height, BACKGROUND);
  for (int t = 0; t < count; ++t) {
    const int x = GAP + t % COLUMNS * (GRID_COLS + GAP), y = GAP + t / COLUMNS * (GRID_ROWS + 8 + 2 * GAP);
    picture_text(pixels.data(), width, x, y, tiles[t].label, LABEL);
    const int top = y + 8 + GAP;
    for (int r = 0; r < GRID_ROWS; ++r)
      for (int c = 0; c < GRID_COLS; ++c) {
        const bool edge = r == 0 || c == 0 || r == GRID_ROWS - 1 || c == GRID_COLS - 1;
        // The frame replaces the outermost cells, so a live cell there isn't shown.
        pixels[(top + r) * width + x + c] = edge ? EDGE : tiles[t].generation->alive(r, c) ? LIVE : DEAD;
      }
  }
  return png_encode({width, height, PngPixels::grey, pixels.data(), {}});
}
