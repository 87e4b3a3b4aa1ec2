// Pattern files of the patterns directory: their descriptions, their cells,
// and the browser that chooses one. Life 1.05 files are read as below; RLE,
// plaintext and Life 1.06 files by their own readers (pattern_formats.h),
// with the same bounds.
#pragma once

#include <cstdint>
#include <string>

#include "engine/grid.h"
#include "screen/items.h"

// A block's first cell lies at row y + PATTERN_ROW_OFFSET, column
// x + PATTERN_COL_OFFSET, so x = y = 0 is the middle of the grid.
constexpr int16_t PATTERN_ROW_OFFSET = GRID_CENTRE_ROW;
constexpr int16_t PATTERN_COL_OFFSET = GRID_CENTRE_COL;
// The preview's lines: a description has exactly this many.
constexpr int DESCRIPTION_LINES = 25;

class PatternFile {
public:
  // Seeds every accepted "*" of the file into the update list with
  // CELL_NEXT and returns how many were listed, the repeats of a Life 1.05
  // file included (the newer formats' readers give each cell once). The caller
  // has begun the seeding and closes the update list afterwards. Cells
  // outside the grid's interior are skipped; once the update list is full
  // the rest of the file is skipped. A file that cannot be opened seeds
  // nothing.
  uint16_t load(const std::string& path);

  // Appends to lines (emptied by the caller) the text after "#D" of each
  // description line, up to the first "#N", "#R" or "#P" line and at most
  // DESCRIPTION_LINES of them (all the preview shows), then empty lines up
  // to DESCRIPTION_LINES.
  void read_description(ItemArray& lines, const std::string& path);

  // Lets the user choose a file of the patterns directory; path becomes
  // "./patterns/" followed by its name.
  void browse(std::string& path);

  // browse, then load the chosen file; returns load's count.
  uint16_t choose_and_load();
};
