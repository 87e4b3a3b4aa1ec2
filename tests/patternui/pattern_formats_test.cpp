// The RLE, plaintext and Life 1.06 readers, through the loader and the
// preview, on small files.
#include "patternui/pattern_formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/grid.h"
#include "engine/lists.h"
#include "patternui/pattern_file.h"
#include "screen/items.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

struct FormatCase {
  const char* what;
  const char* file;
  std::string text;
  PatternFormat format;
  std::vector<Cell> cells;         // sorted
  std::vector<std::string> lines;  // the preview before its empty lines
};

std::vector<FormatCase> cases() {
  const auto F = PatternFormat::RLE;
  const auto P = PatternFormat::PLAINTEXT;
  const auto L = PatternFormat::LIFE_106;
  const auto D = PatternFormat::LIFE_105;
  const std::vector<Cell> glider = {{99, 127}, {100, 128}, {101, 126}, {101, 127}, {101, 128}};
  std::vector<Cell> wide;
  for (int16_t col = 1; col <= 253; ++col) wide.emplace_back(100, col);
  const std::vector<Cell> right_half(wide.begin() + 126, wide.end());
  return {
      // RLE
      {"RLE glider, centred", "G.rle", "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n", F, glider, {}},
      {"RLE name, author and comments, name first", "G", "#C made by hand\n#O someone\n#c second\n#N Glider\n"
       "x = 3, y = 3\nbo$2bo$\n3o!\nignored after the end\n", F, glider,
       {" Glider", " someone", " made by hand", " second"}},
      {"RLE without blanks in the header", "G", "x=3,y=3\nbo$2bo$3o!", F, glider, {}},
      {"RLE position from #CXRLE", "G", "#CXRLE Pos=10,-5 Gen=3\nx = 3, y = 3\nbo$2bo$3o!\n", F,
       {{95, 138}, {96, 139}, {97, 137}, {97, 138}, {97, 139}}, {}},
      {"RLE runs and row ends with counts", "G", "x = 5, y = 3\n5o2$2b.o!\n", F,
       {{99, 125}, {99, 126}, {99, 127}, {99, 128}, {99, 129}, {101, 128}}, {}},
      {"RLE states above one shown alive", "G", "x = 4, y = 1, rule = Gens\nA.pBb!\n", F, {{100, 125}, {100, 127}},
       {"more than two states: every state but 0 shown alive"}},
      {"RLE wider than the grid is cut", "G", "x = 300, y = 1\n300o!\n", F, wide,
       {"pattern 300 x 1: cut to the grid"}},
      {"RLE with an enormous run is cut, not walked", "G", "x = 1, y = 1\n999999999999999999999999o!\n", F,
       right_half, {"pattern 1099511627776 x 1: cut to the grid"}},
      {"RLE that goes wrong keeps what came before", "G", "#C a gun\nx = 2, y = 2\no$\nozo\n", F,
       {{99, 126}, {100, 126}}, {" a gun", "line 4: not RLE, rest ignored"}},
      {"RLE runs continue across a long line", "G", "x = 161, y = 1\n" + std::string(160, 'b') + "o!\n", F,
       {{100, 207}}, {}},
      {"RLE with a header longer than a line piece", "G", "x = 3, y = 3, rule = " + std::string(200, 'B') + "\nbo$2bo$3o!\n", F,
       glider, {}},
      {"RLE with a * is Life 1.05", "G.rle", "x = 1, y = 1\n*\n", D, {{101, 127}}, {}},
      // Plaintext
      {"plaintext by its ! line", "G", "!Name: Glider\n!\n.O.\n..O\nOOO\n", P, glider, {"Name: Glider", ""}},
      {"plaintext by its name", "S.cells", ".O\nO.\n", P, {{99, 127}, {100, 126}}, {}},
      {"plaintext with a bad line", "S", "!x\nO.\nOxO\n", P, {{100, 126}, {101, 126}},
       {"x", "line 3: not plaintext, rest ignored"}},
      {"plaintext with a * is Life 1.05", "S.cells", "!\n*\n", D, {{101, 127}}, {}},
      {"plaintext rows longer than a piece", "S", "!\n" + std::string(199, '.') + "O\n", P, {{100, 226}}, {}},
      // Life 1.06
      {"Life 1.06 cells from the centre", "P.lif", "#Life 1.06\n0 0\n-1 2\n  3   -4  \n", L,
       {{96, 130}, {100, 127}, {102, 126}}, {}},
      {"Life 1.06 stops at a bad line", "P", "#Life 1.06\n#D a puffer\n0 0\nfoo\n1 1\n", L, {{100, 127}},
       {" a puffer", "line 4: not Life 1.06, rest ignored"}},
      {"Life 1.06 off the grid is cut", "P", "#Life 1.06\n500 0\n0 0\n99999999999999999999999 5\n", L,
       {{100, 127}}, {"pattern 1099511627777 x 6: cut to the grid"}},
      // Everything else stays Life 1.05.
      {"Life 1.05", "G.LIF", "#Life 1.05\n#D Glider\n#N\n#P -1 -1\n.*.\n..*\n***\n", D, glider, {" Glider"}},
      {"an RLE header below a cell line is Life 1.05", "G", "..\nx = 1, y = 1\no!\n", D, {}, {}},
  };
}

class PatternFormats : public EngineTest {
protected:
  TempDir dir_;
};

TEST_F(PatternFormats, EachFileLoadsAndPreviewsByItsFormat) {
  for (FormatCase c : cases()) {
    dir_.write(c.file, c.text);
    const std::string path = (dir_.path() / c.file).string();
    EXPECT_EQ(pattern_format_of(path), c.format) << c.what;

    generation_begin_seeding(chromosome);
    list_start_new_list(UPDATE_LIST);
    const uint16_t count = PatternFile().load(path);
    std::vector<Cell> cells = listed();
    EXPECT_EQ(count, cells.size()) << c.what;
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(cells, c.cells) << c.what;
    for (auto [row, col] : cells) EXPECT_EQ(grid_cell_byte(row, col), CELL_NEXT) << c.what;

    ItemArray lines;
    PatternFile().read_description(lines, path);
    ASSERT_EQ(lines.count(), DESCRIPTION_LINES) << c.what;
    if (c.format == PatternFormat::LIFE_105)
      continue;
    c.lines.resize(DESCRIPTION_LINES);
    for (int i = 0; i < DESCRIPTION_LINES; ++i)
      EXPECT_EQ(lines.at(i).text(), c.lines[static_cast<std::size_t>(i)]) << c.what << ", line " << i;
    grid_clear();
  }
}

TEST_F(PatternFormats, TheUpdateListsCapacityHolds) {
  std::string text = "#Life 1.06\n";
  for (int i = 0; i <= LIST_CAPACITY; ++i) text += "0 0\n";
  text += "1 1\n";
  dir_.write("MANY", text);
  EXPECT_EQ(PatternFile().load((dir_.path() / "MANY").string()), LIST_CAPACITY);
  EXPECT_EQ(list_index(UPDATE_LIST), LIST_CAPACITY);
  EXPECT_EQ(grid_cell_byte(101, 128), 0);
}

TEST_F(PatternFormats, ThePreviewKeepsItsNotesWhenCommentsOverflow) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "#C comment " + std::to_string(i) + "\n";
  text += "#N name\nx = 300, y = 1\n300oz\n";
  dir_.write("LONG.rle", text);
  ItemArray lines;
  PatternFile().read_description(lines, (dir_.path() / "LONG.rle").string());
  ASSERT_EQ(lines.count(), DESCRIPTION_LINES);
  EXPECT_STREQ(lines.at(0).text(), " name");
  EXPECT_STREQ(lines.at(1).text(), " comment 0");
  EXPECT_STREQ(lines.at(22).text(), " comment 21");
  EXPECT_STREQ(lines.at(23).text(), "pattern 300 x 1: cut to the grid");
  EXPECT_STREQ(lines.at(24).text(), "line 43: not RLE, rest ignored");
}

} // namespace
