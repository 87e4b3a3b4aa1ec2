// Plaintext: "!" lines are comments, every other line a row of cells, "O"
// alive and "." dead; the rows are centred on the grid.
#include "patternui/pattern_readers.h"

namespace {

// One pass over the file. With no placer it only measures the rows, up to
// the first bad line, so that the next pass can centre them.
void read_rows(const std::string& path, PatternPlacer* placer, PatternReading& reading, long long& width,
               long long& height) {
  NumberedPieces line(path);
  bool in_comment = false;
  long long col = 0;
  long long row = 0;
  while (line.next()) {
    if (line.starts_line()) {
      col = 0;
      in_comment = line.text()[0] == '!';
      if (in_comment && placer != nullptr)
        pattern_add_comment(reading, line.text() + 1);
    }
    if (in_comment)
      continue;
    for (int k = 0; k < line.length(); ++k, ++col) {
      const char ch = line.text()[k];
      if (ch == 'O') {
        if (placer != nullptr && !placer->live_run(col, row, 1))
          return;
      } else if (ch != '.' && ch != ' ' && ch != '\t') {
        reading.bad_line = line.line_number();
        return;
      }
    }
    if (col > width)
      width = col;
    if (line.ends_line()) {
      ++row;
      height = row;
    }
  }
}

} // namespace

PatternReading pattern_read_plaintext(const std::string& path, PatternCellSink& sink) {
  PatternReading reading;
  reading.format_name = "plaintext";
  long long width = 0;
  long long height = 0;
  PatternReading measured;
  read_rows(path, nullptr, measured, width, height);
  PatternPlacer placer(sink, reading);
  placer.set_origin(-(width / 2), -(height / 2));
  read_rows(path, &placer, reading, width, height);
  return reading;
}
