// Life 1.06: the header "#Life 1.06", then one live cell a line as "X Y",
// columns right and rows down from the grid's centre.
#include <vector>

#include "engine/grid.h"
#include "patternui/pattern_readers.h"

namespace {

// Blanks up to the end of the piece; a zero byte is none.
bool blank(const char* p, const char* end) {
  while (p != end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
  return p == end;
}

// A cell listed again is the same cell: it is passed on once, as every
// other format lists each cell once.
class DistinctCells : public PatternCellSink {
public:
  explicit DistinctCells(PatternCellSink& sink) : sink_(sink), seen_(static_cast<std::size_t>(GRID_ROWS) * GRID_COLS) {}
  bool cell(int16_t row, int16_t col) override {
    const std::size_t at = static_cast<std::size_t>(row) * GRID_COLS + static_cast<std::size_t>(col);
    if (seen_[at])
      return true;
    seen_[at] = true;
    return sink_.cell(row, col);
  }

private:
  PatternCellSink& sink_;
  std::vector<bool> seen_;
};

} // namespace

PatternReading pattern_read_life_106(const std::string& path, PatternCellSink& sink) {
  PatternReading reading;
  reading.format_name = "Life 1.06";
  DistinctCells distinct(sink);
  PatternPlacer placer(distinct, reading);
  NumberedPieces line(path);
  bool in_comment = false;
  while (line.next()) {
    const bool whole = line.starts_line() && line.ends_line();
    const char* end = line.text() + line.length();
    if (line.starts_line()) {
      in_comment = line.text()[0] == '#';
      if (in_comment && line.line_number() > 1 && (line.text()[1] == 'D' || line.text()[1] == 'C'))
        pattern_add_comment(reading, line.text() + 2);
    }
    if (in_comment || (whole && blank(line.text(), end)))
      continue;
    const char* p = line.text();
    long long x = 0;
    long long y = 0;
    if (!whole || !pattern_read_number(p, x) || !pattern_read_number(p, y) || !blank(p, end)) {
      reading.bad_line = line.line_number();
      break;
    }
    if (!placer.live_run(x, y, 1))
      break;
  }
  return reading;
}
