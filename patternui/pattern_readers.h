// The readers of the newer pattern formats, and what they share: where
// they put cells (at an origin relative to the grid's centre, into the
// interior only, noting the extent and any cut).
#pragma once

#include <string>

#include "patternui/pattern_formats.h"
#include "patternui/pattern_lines.h"

class PatternPlacer {
public:
  PatternPlacer(PatternCellSink& sink, PatternReading& reading) : sink_(sink), reading_(reading) {}

  // The pattern's cell 0, 0 lies x columns right of and y rows below the
  // grid's centre.
  void set_origin(long long x, long long y) {
    x_ = x;
    y_ = y;
  }
  // `length` live cells from column x of row y of the pattern; false once the
  // sink takes no more.
  bool live_run(long long x, long long y, long long length);

private:
  PatternCellSink& sink_;
  PatternReading& reading_;
  long long x_ = 0;
  long long y_ = 0;
};

// Coordinates read from a file are held far inside what long long can hold,
// so a sum of a few of them never overflows.
constexpr long long PATTERN_COORDINATE_LIMIT = 1LL << 40;
long long pattern_clamp(long long value);

// An RLE header line, "x = W, y = H" and anything after; false for any
// other line.
bool pattern_rle_header(const char* line, long long& width, long long& height);

// A comment of the preview: the text after its two-character directive,
// its leading blank included, while there is room.
void pattern_add_comment(PatternReading& reading, const char* text);

PatternReading pattern_read_rle(const std::string& path, PatternCellSink& sink);
PatternReading pattern_read_plaintext(const std::string& path, PatternCellSink& sink);
PatternReading pattern_read_life_106(const std::string& path, PatternCellSink& sink);
