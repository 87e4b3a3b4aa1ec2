// The loader and the description reader on small pattern files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/grid.h"
#include "engine/lists.h"
#include "patternui/pattern_file.h"
#include "screen/items.h"
#include "tests/support/temp_dir.h"
#include "tests/support/engine_fixture.h"

namespace {

// Feeds small pattern texts to the loader and to the description reader by way of a temporary
// file. Two tables hold the cases: load_cases pairs a text with the cells it must list, in order,
// and description_cases pairs one with the lines it must yield. The load cases run twice, as
// written and with CR LF endings, and must give the same cells both times. Separate tests cover a
// full update list and a file that does not exist.
std::string with_crlf(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

class PatternLoad : public EngineTest {
protected:
  // The same file is overwritten for every text, and a new PatternFile reads it, so nothing
  // carries over in the reader from one case to the next.
  uint16_t load(const std::string& text) {
    dir_.write("P.LIF", text);
    return PatternFile().load((dir_.path() / "P.LIF").string());
  }

  TempDir dir_;
};

struct LoadCase {
  const char* name;
  std::string text;
  std::vector<Cell> cells; // in listing order; the count is their number
};

std::vector<LoadCase> load_cases() {
  const std::string s148(148, '*');
  const std::string s149(149, '*');
  std::vector<Cell> row_of_148, row_of_149, row_of_150;
  // "#P -126 0" starts at column 127 - 126 = 1, so 149 characters fill columns 1 to 149 of row
  // 100.
  for (int16_t k = 0; k < 149; ++k) row_of_149.emplace_back(100, 1 + k);
  row_of_148.assign(row_of_149.begin(), row_of_149.end() - 1);
  // This copy has to be taken before the closing cells are added below, or it would contain the
  // one at row 102.
  row_of_150 = row_of_149;
  // A line of 148 characters is read whole with its line end, so the next "*" falls in row 101.
  row_of_148.emplace_back(101, 1);
  row_of_149.emplace_back(102, 1); // the empty piece took row 101
  row_of_150.emplace_back(101, 1); // the 150th "*" goes on as a piece
  row_of_150.emplace_back(102, 1);
  // A block's x is added to column 127 and its y to row 100, so "-1 -1" gives (99, 126). Numbers
  // follow C notation: 010 is 8, giving column 135, and 0x10 is 16, giving 143. In 16 bits 65536
  // would wrap to 0 and land on the start cell, which is why those cases expect no cells. The text
  // with the zero byte needs its length of 11 spelled out, as the string would otherwise end at
  // that byte.
  return {
      {"x = y = -1", "#P -1 -1\n**\n", {{99, 126}, {99, 127}}},
      {"column 0 is skipped", "#P -127 0\n**\n", {{100, 1}}},
      {"row 199 is skipped", "#P 0 98\n*\n*\n", {{198, 127}}},
      {"column 254 is skipped", "#P 126 0\n**\n", {{100, 253}}},
      {"row 0 is skipped", "#P 0 -100\n*\n*\n", {{1, 127}}},
      {"dead characters advance the column", "#P 0 0\n.x *\n", {{100, 130}}},
      {"an empty line is an empty row", "#P 0 0\n*\n\n*\n", {{100, 127}, {102, 127}}},
      {"overlapping blocks are each listed", "#P 0 0\n**\n#P 1 0\n**\n",
       {{100, 127}, {100, 128}, {100, 128}, {100, 129}}},
      {"octal", "#P 010 0\n*\n", {{100, 135}}},
      {"hexadecimal", "#P 0x10 -0X2\n*\n", {{98, 143}}},
      {"cells before any #P line lie at 0, 0", "*\n.*\n", {{100, 127}, {101, 128}}},
      {"a #P line without numbers restarts the block", "#P 5 5\n*\n#P\n*\n", {{105, 132}, {105, 132}}},
      {"a #P line without y keeps y", "#P 5 5\n*\n#P 7\n*\n", {{105, 132}, {105, 134}}},
      {"other # lines change nothing", "#P 0 0\n*\n#N\n#R 23/3\n#D *\n#p 9 9\n#\n*\n",
       {{100, 127}, {101, 127}}},
      {"only the first two characters decide", "#P 0 0\n*#P 1 1\n", {{100, 127}}},
      {"a lone CR is a dead cell", "#P 0 0\n*\r*\n", {{100, 127}, {100, 129}}},
      {"a zero byte is a dead cell", std::string("#P 0 0\n*\0*\n", 11), {{100, 127}, {100, 129}}},
      {"x beyond 16 bits stays off the grid", "#P 65536 0\n*\n#P -65536 0\n*\n", {}},
      {"y beyond 16 bits stays off the grid", "#P 0 65536\n*\n#P 0 -99999999999999999999\n*\n", {}},
      {"148 characters", "#P -126 0\n" + s148 + "\n*\n", row_of_148},
      {"149 characters, then an empty row", "#P -126 0\n" + s149 + "\n*\n", row_of_149},
      {"150 characters go on in the next row", "#P -126 0\n" + s149 + "*\n*\n", row_of_150},
  };
}

TEST_F(PatternLoad, SeedsEveryAcceptedCellWithLfAndWithCrLf) {
  for (const LoadCase& c : load_cases()) {
    for (const std::string& text : {c.text, with_crlf(c.text)}) {
      const bool crlf = text != c.text;
      // Seeding starts over before each load; otherwise the entries of the previous text would
      // still be in the list.
      generation_begin_seeding(chromosome);
      EXPECT_EQ(load(text), c.cells.size()) << c.name << (crlf ? " (CR LF)" : "");
      EXPECT_EQ(listed(), c.cells) << c.name << (crlf ? " (CR LF)" : "");
      // The byte must equal CELL_NEXT exactly: the loader marks the cell for the next state and
      // does not set it alive.
      for (auto [row, col] : c.cells) EXPECT_EQ(grid_cell_byte(row, col), CELL_NEXT) << c.name;
    }
  }
}

TEST_F(PatternLoad, StopsListingWhenTheUpdateListIsFull) {
  // One cell listed LIST_CAPACITY times fills the list; the cell after it
  // can be neither listed nor counted, and is left unmarked.
  std::string text;
  // Each "#P 0 0" goes back to the start of the block, so every "*" lists cell (100, 127) again.
  for (int i = 0; i < LIST_CAPACITY; ++i) text += "#P 0 0\n*\n";
  text += "#P 1 1\n*\n";
  EXPECT_EQ(load(text), LIST_CAPACITY);
  EXPECT_EQ(list_index(UPDATE_LIST), LIST_CAPACITY);
  EXPECT_EQ(grid_cell_byte(100, 127), CELL_NEXT);
  // "#P 1 1" names this cell. Marking it without listing it would leave a flag in the grid with no
  // entry for it.
  EXPECT_EQ(grid_cell_byte(101, 128), 0);
  EXPECT_EQ(list_index(CANDIDATE_LIST), 0);
}

TEST_F(PatternLoad, AMissingFileSeedsNothing) {
  EXPECT_EQ(PatternFile().load((dir_.path() / "NONE.LIF").string()), 0);
  EXPECT_EQ(list_index(UPDATE_LIST), 0);
}

struct DescriptionCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines; // before the empty ones that make up 25
};

std::vector<DescriptionCase> description_cases() {
  std::string thirty;
  std::vector<std::string> thirty_lines;
  // The text gets 30 lines but the expectation stops after DESCRIPTION_LINES of them.
  for (int i = 0; i < 30; ++i) {
    thirty += "#D line " + std::to_string(i) + "\n";
    if (i < DESCRIPTION_LINES)
      thirty_lines.push_back(" line " + std::to_string(i));
  }
  // A piece holds 149 characters. Without "#D" that leaves 147: the blank and 146 of the letters.
  // The other 54 come as the next piece, which does not begin with "#D" and is passed over.
  const std::string long_text(200, 'w');
  return {
      {"the leading blank is kept", "#D Glider\n#D  by two\n#N\n", {" Glider", "  by two"}},
      {"#N ends it", "#N\n#D Glider\n", {}},
      {"#R ends it", "#D a\n#R 23/3\n#D b\n", {" a"}},
      {"#P ends it", "#D a\n#P 0 0\n#D b\n", {" a"}},
      {"other lines are passed over", "#C x\n#d small\n*.*\n\n#D a\n#Dz\n#D\n", {" a", "z", ""}},
      {"no description", "#P 0 0\n*\n", {}},
      // The preview shows the first 25; the rest is not read.
      {"30 lines", thirty + "#N\n", thirty_lines},
      {"CR LF", "#D Glider\r\n#D\r\n#N\r\n", {" Glider", ""}},
      // The rest of a long line is a piece of its own, and no "#D" line.
      {"a long line", "#D " + long_text + "\n", {" " + long_text.substr(0, 146)}},
  };
}

TEST(PatternDescription, CollectsTheDescriptionLines) {
  TempDir dir;
  for (const DescriptionCase& c : description_cases()) {
    dir.write("P.LIF", c.text);
    ItemArray lines;
    PatternFile().read_description(lines, (dir.path() / "P.LIF").string());
    // The count is settled first, because the loop below reads that many items.
    ASSERT_EQ(lines.count(), DESCRIPTION_LINES) << c.name;
    for (int i = 0; i < DESCRIPTION_LINES; ++i) {
      // Past the lines a case names, the rest must be empty strings, so the reader always fills
      // the array to its full length.
      const std::string expected = i < static_cast<int>(c.lines.size()) ? c.lines[static_cast<std::size_t>(i)] : "";
      EXPECT_EQ(lines.at(i).text(), expected) << c.name << ", line " << i;
    }
  }
}

// A file that cannot be opened still gives the full number of lines, so the caller can show them
// without a special case.
TEST(PatternDescription, AMissingFileGivesEmptyLines) {
  TempDir dir;
  ItemArray lines;
  PatternFile().read_description(lines, (dir.path() / "NONE.LIF").string());
  ASSERT_EQ(lines.count(), DESCRIPTION_LINES);
  for (int i = 0; i < DESCRIPTION_LINES; ++i) EXPECT_STREQ(lines.at(i).text(), "");
}

} // namespace
