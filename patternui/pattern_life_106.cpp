// Life 1.06: the header "#Life 1.06", then one live cell a line as "X Y",
// columns right and rows down from the grid's centre.
#include <cctype>
#include <cstdlib>

#include "patternui/pattern_readers.h"
#include "platform/dos.h"

namespace {

bool read_number(const char*& p, long long& value) {
  while (*p == ' ' || *p == '\t') ++p;
  if (*p != '-' && *p != '+' && !std::isdigit(static_cast<unsigned char>(*p)))
    return false;
  char* end = nullptr;
  value = pattern_clamp(std::strtoll(p, &end, 10));
  if (end == p)
    return false;
  p = end;
  return true;
}

bool blank(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
  return *p == '\0';
}

} // namespace

PatternReading pattern_read_life_106(const std::string& path, PatternCellSink& sink) {
  PatternReading reading;
  reading.format_name = "Life 1.06";
  PatternPlacer placer(sink, reading);
  PatternLineReader line(dos_open_read(path));
  long line_number = 0;
  bool line_start = true;
  bool in_comment = false;
  while (line.next()) {
    const bool starts = line_start;
    line_start = line.ends_line();
    if (starts) {
      ++line_number;
      in_comment = line.text()[0] == '#';
      if (in_comment && line_number > 1 && (line.text()[1] == 'D' || line.text()[1] == 'C'))
        pattern_add_comment(reading, line.text() + 2);
    }
    if (in_comment || (starts && line_start && blank(line.text())))
      continue;
    const char* p = line.text();
    long long x = 0;
    long long y = 0;
    if (!starts || !line_start || !read_number(p, x) || !read_number(p, y) || !blank(p)) {
      reading.bad_line = line_number;
      break;
    }
    if (!placer.live_run(x, y, 1))
      break;
  }
  return reading;
}
