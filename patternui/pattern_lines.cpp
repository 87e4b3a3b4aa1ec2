#include "patternui/pattern_lines.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/dos.h"

PatternLineReader::PatternLineReader(std::FILE* file) : file_(file) {}

PatternLineReader::~PatternLineReader() {
  if (file_)
    dos_close(file_);
}

int PatternLineReader::peek() {
  if (block_next_ == block_end_) {
    if (at_end_ || !file_)
      return -1;
    const long moved = dos_read(file_, block_, sizeof block_);
    if (moved <= 0) {
      at_end_ = true;
      return -1;
    }
    block_next_ = 0;
    block_end_ = static_cast<std::size_t>(moved);
  }
  return block_[block_next_];
}

bool PatternLineReader::next() {
  length_ = 0;
  piece_[0] = '\0';
  if (peek() < 0)
    return false;
  // Whole runs up to the next line feed are copied at once. A full piece
  // stops before its line end, so that line end comes back as an empty piece
  // of its own; a piece that fills up with a carriage return just before a
  // line feed ends with that line end instead, as a character-wise read
  // that drops the pair would.
  bool line_fed = false;
  while (length_ < PATTERN_PIECE_MAX && peek() >= 0) {
    const unsigned char* from = block_ + block_next_;
    const std::size_t room = std::min(block_end_ - block_next_, static_cast<std::size_t>(PATTERN_PIECE_MAX - length_));
    const auto* feed = static_cast<const unsigned char*>(std::memchr(from, '\n', room));
    const std::size_t kept = feed != nullptr ? static_cast<std::size_t>(feed - from) : room;
    std::memcpy(piece_ + length_, from, kept);
    length_ += static_cast<int>(kept);
    block_next_ += kept;
    if (feed != nullptr) {
      take();
      line_fed = true;
      break;
    }
  }
  if (!line_fed && length_ == PATTERN_PIECE_MAX && piece_[length_ - 1] == '\r' && peek() == '\n') {
    take();
    line_fed = true;
  }
  if (line_fed && length_ > 0 && piece_[length_ - 1] == '\r')
    --length_;
  // A full piece goes on in the next one, unless the file ends with it.
  ends_line_ = length_ < PATTERN_PIECE_MAX || peek() < 0;
  piece_[length_] = '\0';
  return true;
}

namespace {

bool is_blank(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }

// One integer as strtol reads it with base 0, held within 16 bits; false
// when none is there.
bool read_number(const char*& p, int16_t& value) {
  char* end = nullptr;
  const long read = std::strtol(p, &end, 0);
  if (end == p)
    return false;
  p = end;
  value = static_cast<int16_t>(read < INT16_MIN ? INT16_MIN : read > INT16_MAX ? INT16_MAX : read);
  return true;
}

} // namespace

void pattern_parse_position(const char* line, int16_t& x, int16_t& y) {
  const char* p = line;
  while (*p && !is_blank(*p)) ++p;
  int16_t new_x = 0;
  if (!read_number(p, new_x))
    return;
  x = new_x;
  read_number(p, y);
}
