// The RLE, plaintext and Life 1.06 readers on arbitrary file contents, each
// reader on every input whatever the content says: only interior cells
// reach the loader, a reader stops when the loader takes no more, and the
// preview keeps within its lines.
#include <cstring>
#include <string>

#include "engine/grid.h"
#include "patternui/pattern_file.h"
#include "patternui/pattern_formats.h"
#include "patternui/pattern_lines.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Takes a few cells, then refuses, as a full update list does.
class CheckingSink : public PatternCellSink {
public:
  bool cell(int16_t row, int16_t col) override {
    FUZZ_CHECK(row > 0 && row < GRID_ROWS - 1 && col > 0 && col < GRID_COLS - 1);
    FUZZ_CHECK(!refused_);
    if (++taken_ > CAPACITY) {
      refused_ = true;
      return false;
    }
    return true;
  }
  static constexpr int CAPACITY = 1000;

private:
  int taken_ = 0;
  bool refused_ = false;
};

long lines_in(const uint8_t* data, size_t size) {
  long lines = 1;
  for (size_t i = 0; i < size; ++i) lines += data[i] == '\n';
  return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = (fuzz_scratch_dir() / "PATTERN").string();
  fuzz_write_file(path, data, size);
  for (const PatternFormat format : {PatternFormat::RLE, PatternFormat::PLAINTEXT, PatternFormat::LIFE_106}) {
    CheckingSink sink;
    const PatternReading reading = pattern_read(format, path, sink);
    FUZZ_CHECK(reading.bad_line >= 0 && reading.bad_line <= lines_in(data, size));
    FUZZ_CHECK(reading.comments.size() <= static_cast<size_t>(DESCRIPTION_LINES));
    const auto lines = pattern_preview_lines(reading);
    FUZZ_CHECK(lines.size() <= static_cast<size_t>(DESCRIPTION_LINES));
    for (const std::string& line : lines) FUZZ_CHECK(line.size() <= PATTERN_PIECE_MAX);
  }
  return 0;
}
