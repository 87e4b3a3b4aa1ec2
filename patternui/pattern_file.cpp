#include "patternui/pattern_file.h"

#include "engine/grid.h"
#include "engine/lists.h"
#include "patternui/pattern_formats.h"
#include "patternui/pattern_lines.h"
#include "platform/dos.h"

namespace {

// Only the first two characters of a line tell its kind. A piece is
// zero-terminated, so an empty one or one of a single character has no match.
bool begins(const PatternLineReader& line, char first, char second) {
  return line.text()[0] == first && line.text()[1] == second;
}

// The interior, where a cell may live.
bool inside(long long row, long long col) {
  return row > 0 && row < GRID_ROWS - 1 && col > 0 && col < GRID_COLS - 1;
}

// The loader's end of the newer formats' readers: every cell is seeded
// while the update list has room.
class SeedingSink : public PatternCellSink {
public:
  bool cell(int16_t row, int16_t col) override {
    if (list_update_full())
      return false;
    grid_schedule_update(row, col, CELL_NEXT);
    ++count;
    return true;
  }
  uint16_t count = 0;
};

} // namespace

uint16_t PatternFile::load(const std::string& path) {
  const PatternFormat format = pattern_format_of(path);
  if (format != PatternFormat::LIFE_105) {
    SeedingSink seeding;
    pattern_read(format, path, seeding);
    return seeding.count;
  }
  PatternLineReader line(dos_open_read(path));
  uint16_t count = 0;
  // Cell lines before the first "#P" line belong to a block at 0, 0. The
  // row runs on with every line of a long file, so it is kept wide.
  int16_t x = 0;
  int16_t y = 0;
  long long row = y + PATTERN_ROW_OFFSET;
  while (line.next()) {
    if (line.text()[0] == '#') {
      if (begins(line, '#', 'P')) {
        pattern_parse_position(line.text(), x, y);
        row = y + PATTERN_ROW_OFFSET;
      }
      continue;
    }
    const int col = x + PATTERN_COL_OFFSET;
    for (int k = 0; k < line.length(); ++k) {
      if (line.text()[k] != '*' || !inside(row, col + k))
        continue;
      // Nothing more can be listed, so nothing more is counted.
      if (list_update_full())
        return count;
      grid_schedule_update(static_cast<int16_t>(row), static_cast<int16_t>(col + k), CELL_NEXT);
      ++count;
    }
    ++row;
  }
  return count;
}

void PatternFile::read_description(ItemArray& lines, const std::string& path) {
  int n = 0;
  const PatternFormat format = pattern_format_of(path);
  // Of a format read elsewhere, the "#D" lines a Life 1.05 reader shows
  // stay, and a line after them says what the file is.
  const bool foreign = format == PatternFormat::FOREIGN;
  if (format != PatternFormat::LIFE_105 && !foreign) {
    for (const std::string& text : pattern_preview_lines(pattern_read_text(format, path))) {
      lines.add(ListItem(text.c_str()));
      ++n;
    }
  } else {
    PatternLineReader line(dos_open_read(path));
    // The preview shows no more lines than these, so reading stops there.
    const int room = foreign ? DESCRIPTION_LINES - 1 : DESCRIPTION_LINES;
    while (n < room && line.next()) {
      if (begins(line, '#', 'N') || begins(line, '#', 'R') || begins(line, '#', 'P'))
        break;
      if (begins(line, '#', 'D')) {
        lines.add(ListItem(line.text() + 2));
        ++n;
      }
    }
    if (foreign)
      for (const std::string& text : pattern_preview_lines(pattern_read_text(format, path))) {
        lines.add(ListItem(text.c_str()));
        ++n;
      }
  }
  for (; n < DESCRIPTION_LINES; ++n) lines.add(ListItem());
}
