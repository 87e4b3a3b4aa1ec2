// The readers of the newer pattern formats, and what they share: where
// they put cells (at an origin relative to the grid's centre, into the
// interior only, noting the extent and any cut).
#pragma once

#include <string>

#include "patternui/pattern_formats.h"
#include "patternui/pattern_lines.h"

// The line pieces of a file with the number of the line each belongs to.
class NumberedPieces {
public:
  explicit NumberedPieces(const std::string& path);
  bool next();
  const char* text() const { return reader_.text(); }
  int length() const { return reader_.length(); }
  long line_number() const { return line_number_; }
  // Whether the piece begins its line, and whether it ends it.
  bool starts_line() const { return starts_line_; }
  bool ends_line() const { return reader_.ends_line(); }

private:
  PatternLineReader reader_;
  long line_number_ = 0;
  bool starts_line_ = true;
};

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
// A decimal number with an optional sign, after blanks, held by
// pattern_clamp; false, with p where it was, when none is there.
bool pattern_read_number(const char*& p, long long& value);

// An RLE header line, "x = W, y = H" and anything after; false for any
// other line. `rest` is left at what follows H.
bool pattern_rle_header(const char* line, long long& width, long long& height, const char** rest = nullptr);

// A comment of the preview: the text after its two-character directive,
// its leading blank included, while there is room.
void pattern_add_comment(PatternReading& reading, const char* text);

PatternReading pattern_read_rle(const std::string& path, PatternCellSink& sink);
PatternReading pattern_read_plaintext(const std::string& path, PatternCellSink& sink);
PatternReading pattern_read_life_106(const std::string& path, PatternCellSink& sink);
