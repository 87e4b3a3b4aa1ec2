// The pieces in which pattern files are read, and the block positions of
// their "#P" lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// A line piece holds at most PATTERN_LINE_SIZE - 1 characters and its
// terminator.
constexpr int PATTERN_LINE_SIZE = 150;
constexpr int PATTERN_PIECE_MAX = PATTERN_LINE_SIZE - 1;

// Reads a text file as line pieces, through buffers of fixed size, so any
// file is read in one pass and in constant memory.
//
// A piece ends after PATTERN_PIECE_MAX characters or at a line feed, which is
// consumed and not kept. A carriage return directly before a line feed is
// dropped, as a text-mode read on the PC drops it; any other carriage return
// is an ordinary character. So a line of exactly PATTERN_PIECE_MAX characters
// is followed by an empty piece, whichever line end it has, and CR LF files
// read exactly as LF files.
class PatternLineReader {
public:
  // Takes the file over and closes it at the end; nullptr reads as an empty
  // file.
  explicit PatternLineReader(std::FILE* file);
  ~PatternLineReader();
  PatternLineReader(const PatternLineReader&) = delete;
  PatternLineReader& operator=(const PatternLineReader&) = delete;

  // The next piece; false at the end of the file or on a read failure.
  bool next();
  // The piece, zero-terminated (it may also hold zero bytes of its own).
  const char* text() const { return piece_; }
  int length() const { return length_; }
  // Whether the piece ends its line, rather than stopping at
  // PATTERN_PIECE_MAX characters with the line going on in the next piece.
  bool ends_line() const { return ends_line_; }

private:
  // The next byte of the file, or -1 at its end.
  int peek();
  void take() { ++block_next_; }

  std::FILE* file_;
  unsigned char block_[4096];
  std::size_t block_next_ = 0;
  std::size_t block_end_ = 0;
  bool at_end_ = false;
  char piece_[PATTERN_LINE_SIZE] = {};
  int length_ = 0;
  bool ends_line_ = true;
};

// The block position of a "#P" line: the line's first word is skipped, then
// x and y are read as C integers (optional sign; 0x or 0X hexadecimal, a
// leading 0 octal, decimal otherwise), each after white space. When x cannot
// be read neither changes; when only y cannot be read, y keeps its value.
//
// A number beyond 16 bits is held at the nearest 16-bit limit, far outside
// the grid either way, so a block written at such a position lands off the
// grid instead of wrapping round onto it.
void pattern_parse_position(const char* line, int16_t& x, int16_t& y);
