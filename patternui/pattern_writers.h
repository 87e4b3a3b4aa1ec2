// Pattern files written from a set of live cells: RLE (with its position),
// Life 1.05 as the loader reads it, plaintext and Life 1.06.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A live cell as a grid row and column.
using PatternCell = std::pair<int16_t, int16_t>;

// The text that goes with the cells.
struct PatternText {
  std::string name;
  std::string author;
  std::vector<std::string> comments; // each as read, its leading blank kept
};

// Each writer takes the cells sorted by row, then column, without repeats.

// "#CXRLE Pos=X,Y" with the top left cell from the grid's centre, "#N",
// "#O" and "#C" lines, the header (with "rule = R" when `rule` is not empty)
// and rows of at most 70 characters.
std::string pattern_write_rle(const std::vector<PatternCell>& cells, const PatternText& text, const std::string& rule);
// "#Life 1.05", the text as "#D" lines, "#R R" when `rule` is not empty,
// then blocks of at most
// PATTERN_BLOCK_WIDTH columns, each after its "#P" line, so no line comes
// near the loader's line pieces.
std::string pattern_write_life_105(const std::vector<PatternCell>& cells, const PatternText& text,
                                   const std::string& rule);
constexpr int PATTERN_BLOCK_WIDTH = 100;
// "!" lines (at least one; a "*" in the text written as "+"), then rows of
// "O" and "."; plaintext has no position, so a reader centres the rows.
std::string pattern_write_plaintext(const std::vector<PatternCell>& cells, const PatternText& text);
// "#Life 1.06", the text as "#D" lines, then one "X Y" line a cell from the
// grid's centre.
std::string pattern_write_life_106(const std::vector<PatternCell>& cells, const PatternText& text);
