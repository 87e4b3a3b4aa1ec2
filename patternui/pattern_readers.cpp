/*
 * Hands the format readers numbered lines and bounded numbers, and turns the runs of cells they
 * find into grid cells. PatternPlacer first widens the extent in the shared PatternReading, then
 * clips the run and passes what is left to the sink cell by cell. A false from the sink comes back
 * through live_run to the reader, which stops.
 */
#include "patternui/pattern_readers.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/grid.h"
#include "patternui/pattern_file.h"
#include "platform/dos.h"

long long pattern_clamp(long long value) {
  return std::clamp(value, -PATTERN_COORDINATE_LIMIT, PATTERN_COORDINATE_LIMIT);
}

NumberedPieces::NumberedPieces(const std::string& path) : reader_(dos_open_read(path)) {}

bool NumberedPieces::next() {
  // The previous piece ended its line, so this one begins the next.
  starts_line_ = line_number_ == 0 || reader_.ends_line();
  // Advancing replaces what ends_line() reports, so starts_line_ has to be set before this call.
  if (!reader_.next())
    return false;
  if (starts_line_)
    ++line_number_;
  return true;
}

bool pattern_read_number(const char*& p, long long& value) {
  const char* start = p;
  while (*start == ' ' || *start == '\t') ++start;
  // strtoll would also skip line breaks and other white space; this check lets only spaces and
  // tabs precede a number.
  if (*start != '-' && *start != '+' && !std::isdigit(static_cast<unsigned char>(*start)))
    return false;
  char* end = nullptr;
  value = pattern_clamp(std::strtoll(start, &end, 10));
  if (end == start)
    return false;
  p = end;
  return true;
}

bool PatternPlacer::live_run(long long x, long long y, long long length) {
  if (length <= 0)
    return true;
  const long long left = x_ + x;
  const long long right = left + length - 1;
  const long long top = y_ + y;
  // A right below left marks an extent without cells, which the first run replaces.
  if (reading_.right < reading_.left) {
    reading_.left = left;
    reading_.right = right;
    reading_.top = reading_.bottom = top;
  } else {
    reading_.left = std::min(reading_.left, left);
    reading_.right = std::max(reading_.right, right);
    reading_.top = std::min(reading_.top, top);
    reading_.bottom = std::max(reading_.bottom, top);
  }
  // Only the part of the run inside the interior is visited, however long
  // the run.
  const long long row = top + PATTERN_ROW_OFFSET;
  // A run landing on columns -2 to 3 gives first 1 and last 3: three of its six cells reach the
  // sink, and the run counts as cut.
  const long long first = std::max(left + PATTERN_COL_OFFSET, 1LL);
  const long long last = std::min(right + PATTERN_COL_OFFSET, static_cast<long long>(GRID_COLS - 2));
  if (row < 1 || row > GRID_ROWS - 2 || first > last) {
    reading_.cut = true;
    return true;
  }
  if (last - first + 1 < length)
    reading_.cut = true;
  for (long long col = first; col <= last; ++col)
    if (!sink_.cell(static_cast<int16_t>(row), static_cast<int16_t>(col)))
      return false;
  return true;
}

void pattern_add_comment(PatternReading& reading, const char* text) {
  if (reading.comments.size() < static_cast<std::size_t>(DESCRIPTION_LINES))
    reading.comments.emplace_back(text);
}
