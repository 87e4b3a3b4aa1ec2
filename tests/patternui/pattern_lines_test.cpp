// The pieces a pattern file is read in, and the "#P" position parser.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "patternui/pattern_lines.h"

namespace {

std::vector<std::string> pieces_of(const std::string& bytes) {
  // fmemopen refuses a zero-sized buffer; an empty file is a null stream.
  std::FILE* file = bytes.empty() ? nullptr : fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  PatternLineReader reader(file);
  std::vector<std::string> pieces;
  while (reader.next()) pieces.emplace_back(reader.text(), static_cast<std::size_t>(reader.length()));
  return pieces;
}

using Pieces = std::vector<std::string>;

struct PieceCase {
  const char* name;
  std::string bytes;
  Pieces pieces;
};

TEST(PatternLineReader, SplitsIntoPiecesAsATextModeReadDoes) {
  const std::string s148(148, '*');
  const std::string s149(149, '*');
  const std::string s150(150, '*');
  // A long enough file crosses the reader's block boundaries mid-line and
  // between a carriage return and its line feed.
  std::string many;
  Pieces many_pieces;
  for (int i = 0; i < 3000; ++i) {
    const std::string line(static_cast<std::size_t>(i % 7), 'a' + i % 26);
    many += line + "\r\n";
    many_pieces.push_back(line);
  }
  const PieceCase cases[] = {
      {"empty file", "", {}},
      {"last line without a line end", "ab\ncd", {"ab", "cd"}},
      {"empty lines", "\n\n", {"", ""}},
      {"CR LF is a line end", "ab\r\ncd\r\n", {"ab", "cd"}},
      {"a lone CR is a character", "a\rb\r\n", {"a\rb"}},
      {"CR at the end of the file is a character", "ab\r", {"ab\r"}},
      {"CR CR LF keeps the first", "a\r\r\n", {"a\r"}},
      {"zero bytes are kept", std::string("a\0*\n", 4), {std::string("a\0*", 3)}},
      {"148 characters, LF", s148 + "\n*\n", {s148, "*"}},
      {"148 characters, CR LF", s148 + "\r\n*\r\n", {s148, "*"}},
      {"149 characters, LF: an empty piece follows", s149 + "\n*\n", {s149, "", "*"}},
      {"149 characters, CR LF: an empty piece follows", s149 + "\r\n*\r\n", {s149, "", "*"}},
      {"149 characters at the end of the file", s149, {s149}},
      {"150 characters go on in a second piece", s150 + "\n", {s149, "*"}},
      {"149 characters then a lone CR", s149 + "\rx\n", {s149, "\rx"}},
      {"148 characters, CR CR LF: the first CR fills the piece", s148 + "\r\r\n*\n", {s148 + "\r", "", "*"}},
      {"many CR LF lines", many, many_pieces},
  };
  for (const PieceCase& c : cases) EXPECT_EQ(pieces_of(c.bytes), c.pieces) << c.name;
}

TEST(PatternLineReader, AFileThatCannotBeOpenedIsEmpty) {
  PatternLineReader reader(nullptr);
  EXPECT_FALSE(reader.next());
  EXPECT_EQ(reader.length(), 0);
}

struct PositionCase {
  const char* line;
  int16_t x, y; // after a previous line set 5, 6
};

TEST(PatternParsePosition, ReadsTwoCIntegersAfterTheFirstWord) {
  const PositionCase cases[] = {
      {"#P -1 -1", -1, -1},
      {"#P 0 98", 0, 98},
      {"#P 010 0", 8, 0},
      {"#P 0x1F -0X2", 31, -2},
      {"#P +3\t 4", 3, 4},
      {"#P   7   8 junk", 7, 8},
      {"#P 09 1", 0, 9},        // octal 0 ends at the 9, which starts y
      {"#P 0x 3", 0, 6},        // "0" is the number; "x" cannot start y
      {"#P12 13", 13, 6},       // the whole first word goes, digits and all
      {"#P 12,13", 12, 6},
      {"#P 12", 12, 6},         // y keeps its value
      {"#P", 5, 6},             // neither changes
      {"#P x 3", 5, 6},
      {"#P - 3", 5, 6},
      {"#P 32767 -32768", 32767, -32768},
      // Beyond 16 bits: held at the limits, never wrapped back onto the grid.
      {"#P 65536 -65536", 32767, -32768},
      {"#P 0x10000 99999999999999999999999", 32767, 32767},
      {"#P -99999999999999999999999 0", -32768, 0},
  };
  for (const PositionCase& c : cases) {
    int16_t x = 5;
    int16_t y = 6;
    pattern_parse_position(c.line, x, y);
    EXPECT_EQ(x, c.x) << c.line;
    EXPECT_EQ(y, c.y) << c.line;
  }
}

} // namespace
