// Life 1.06: the header "#Life 1.06", then one live cell a line as "X Y",
// columns right and rows down from the grid's centre.
#include "patternui/pattern_readers.h"

namespace {

bool blank(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
  return *p == '\0';
}

} // namespace

PatternReading pattern_read_life_106(const std::string& path, PatternCellSink& sink) {
  PatternReading reading;
  reading.format_name = "Life 1.06";
  PatternPlacer placer(sink, reading);
  NumberedPieces line(path);
  bool in_comment = false;
  while (line.next()) {
    const bool whole = line.starts_line() && line.ends_line();
    if (line.starts_line()) {
      in_comment = line.text()[0] == '#';
      if (in_comment && line.line_number() > 1 && (line.text()[1] == 'D' || line.text()[1] == 'C'))
        pattern_add_comment(reading, line.text() + 2);
    }
    if (in_comment || (whole && blank(line.text())))
      continue;
    const char* p = line.text();
    long long x = 0;
    long long y = 0;
    if (!whole || !pattern_read_number(p, x) || !pattern_read_number(p, y) || !blank(p)) {
      reading.bad_line = line.line_number();
      break;
    }
    if (!placer.live_run(x, y, 1))
      break;
  }
  return reading;
}
